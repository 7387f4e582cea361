/*
 * Collects a topic's items as views into the shared store and makes strings of them only in
 * decode, which can be repeated because it changes nothing.
 */
#include "content/EncodedItems.h"

#include "content/TextCodec.h"

#include <utility>

namespace trainer {

EncodedItems::EncodedItems(std::shared_ptr<ItemTextStore> store) : store_(std::move(store)) {}

void EncodedItems::add(std::string_view question, std::string_view answer)
{
    const std::string_view item = store_->store(question, answer);
    // An item that starts where the last run ends extends it; an item of another topic stored in
    // between starts a new run.
    if (!runs_.empty() && runs_.back().data() + runs_.back().size() == item.data())
        runs_.back() = {runs_.back().data(), runs_.back().size() + item.size()};
    else
        runs_.push_back(item);
    ++count_;
}

tmas EncodedItems::decode() const
{
    const bool windows1251 = store_->windows1251();
    const auto text = [windows1251](std::string_view bytes) {
        return windows1251 ? text::decodeWindows1251(bytes) : std::string(bytes);
    };
    tmas items;
    items.reserve(count_);
    for (std::string_view rest : runs_) {
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            // The first dash is the stored separator even when the answer has its own: "a-b-c"
            // gives "a" and "b-c", and "-b" an empty question.
            const std::size_t dash = line.find('-');
            tvopros item;
            item.question = text(line.substr(0, dash));
            item.answer = text(line.substr(dash + 1));
            items.push_back(std::move(item));
            rest.remove_prefix(end + 1);
        }
    }
    return items;
}

}  // namespace trainer
