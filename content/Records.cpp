/*
 * While encoded_ is set it stands for the items, and items_ is empty; the first access decodes it
 * into items_ and lets it go.
 */
#include "content/Records.h"

#include "content/EncodedItems.h"

#include <utility>

namespace trainer {

tzadanie::tzadanie(std::string name, std::string picture, tmas items)
    : name(std::move(name)), picture(std::move(picture)), items_(std::move(items))
{
}

const tmas& tzadanie::items() const
{
    decode();
    return items_;
}

tmas& tzadanie::items()
{
    decode();
    return items_;
}

void tzadanie::keepEncoded(std::shared_ptr<const EncodedItems> encoded)
{
    items_.clear();
    encoded_ = std::move(encoded);
}

void tzadanie::decode() const
{
    if (encoded_) {
        items_ = encoded_->decode();
        // Dropped only after decoding, so an exception there leaves the items to be decoded later.
        encoded_.reset();
    }
}

}  // namespace trainer
