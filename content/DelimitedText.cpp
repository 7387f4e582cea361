#include "content/DelimitedText.h"

#include "content/TaskFileRules.h"
#include "content/TextCodec.h"

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

namespace trainer {
namespace {

constexpr std::array<char, 3> kSeparators = {'\t', ';', ','};

// True when `bytes` hold no control character but a tab, line ends and
// page breaks: a NUL or the other controls mark a binary file or UTF-16.
bool isText(std::string_view bytes)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\v' && byte != '\f')
            return false;
    }
    return true;
}

// The rows of a text cut at one separator, counted and, with a sink, handed
// over. A field that starts with a quote runs to the quote that is not
// doubled, and what follows it up to the separator belongs to it as well;
// a quote elsewhere is text. A quote that opens a field no quote closes is
// read as text.
class RowSplitter {
public:
    struct Shape {
        std::size_t rows = 0;
        std::size_t cells = 0;
        std::size_t firstWidth = 0;  // cells of the first row
        bool even = true;            // every row has firstWidth cells
    };

    RowSplitter(std::string_view text, char separator, std::size_t keptCells, const DelimitedRowSink* sink)
        : text_(text), separator_(separator), keptCells_(sink ? keptCells : 0), sink_(sink)
    {
        stops_ = {separator, '"', '\r', '\n'};
    }

    // Splits the whole text; returns the 1-based row of a quote that opens a
    // field no quote closes.
    std::optional<std::size_t> run()
    {
        std::optional<std::size_t> unclosedRow;
        std::size_t i = 0;
        while (i < text_.size()) {
            std::size_t stop = text_.find_first_of(std::string_view(stops_.data(), stops_.size()), i);
            if (stop == std::string_view::npos)
                stop = text_.size();
            if (stop > i) {
                startCell();
                append(text_.substr(i, stop - i));
                i = stop;
                continue;
            }
            const char c = text_[i];
            if (c == '"') {
                if (cellStarted_ || i == literalQuote_) {
                    startCell();
                    append("\"");
                    ++i;
                } else if (const auto end = quotedField(i)) {
                    i = *end;
                } else {
                    // Read again from the quote, as text this time.
                    cell_.clear();
                    cellStarted_ = false;
                    literalQuote_ = i;
                    if (!unclosedRow)
                        unclosedRow = shape_.rows + 1;
                }
                continue;
            }
            if (c == separator_) {
                rowStarted_ = true;
                endCell();
                ++i;
                continue;
            }
            endRow();
            i += (c == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ? 2 : 1;
        }
        endRow();
        return unclosedRow;
    }

    const Shape& shape() const { return shape_; }

private:
    // Reads the quoted field whose quote is at `open` into the cell; returns
    // where the text after its closing quote starts, or nothing when no
    // quote closes it.
    std::optional<std::size_t> quotedField(std::size_t open)
    {
        startCell();
        std::size_t i = open + 1;
        while (i < text_.size()) {
            const std::size_t stop = text_.find_first_of("\"\r", i);
            if (stop == std::string_view::npos)
                return std::nullopt;
            append(text_.substr(i, stop - i));
            i = stop;
            if (text_[i] == '"') {
                if (i + 1 < text_.size() && text_[i + 1] == '"') {
                    append("\"");
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            // A CR LF in quotes is kept as LF, a CR alone as it is.
            if (!(i + 1 < text_.size() && text_[i + 1] == '\n'))
                append("\r");
            ++i;
        }
        return std::nullopt;
    }

    void startCell() { cellStarted_ = rowStarted_ = true; }

    void append(std::string_view part)
    {
        if (cellIndex_ < keptCells_)
            cell_.append(part);
    }

    void endCell()
    {
        if (cellIndex_ < keptCells_)
            row_.push_back(std::move(cell_));
        cell_.clear();
        ++cellIndex_;
        cellStarted_ = false;
    }

    void endRow()
    {
        if (!rowStarted_)
            return;
        endCell();
        ++shape_.rows;
        shape_.cells += cellIndex_;
        if (shape_.rows == 1)
            shape_.firstWidth = cellIndex_;
        else if (cellIndex_ != shape_.firstWidth)
            shape_.even = false;
        if (sink_)
            (*sink_)(row_);
        row_.clear();
        cellIndex_ = 0;
        rowStarted_ = false;
    }

    std::string_view text_;
    char separator_;
    std::array<char, 4> stops_{};
    std::size_t keptCells_;
    const DelimitedRowSink* sink_;  // nullptr: rows are only counted

    Shape shape_;
    std::vector<std::string> row_;
    std::string cell_;
    std::size_t cellIndex_ = 0;
    bool cellStarted_ = false;  // the cell has a character or a quote
    bool rowStarted_ = false;   // the row has a cell started or a separator
    std::size_t literalQuote_ = std::string_view::npos;  // a quote read as text
};

}  // namespace

DelimitedOutcome readDelimitedRows(std::string_view bytes, std::size_t keptCells, const DelimitedRowSink& sink)
{
    DelimitedOutcome outcome;
    if (bytes.size() > kMostDelimitedBytes) {
        outcome.refused = DelimitedRefusal::TooLarge;
        return outcome;
    }
    if (bytes.starts_with(taskfile::kUtf8Bom))
        bytes.remove_prefix(taskfile::kUtf8Bom.size());
    std::string decoded;
    std::string_view text = bytes;
    const bool utf8 = text::isValidUtf8(bytes);
    if (!isText(bytes) || (!utf8 && text::hasUndecodableWindows1251(bytes))) {
        outcome.refused = DelimitedRefusal::NotText;
        return outcome;
    }
    if (!utf8) {
        decoded = text::decodeWindows1251(bytes);
        text = decoded;
    }

    // The first separator that cuts every row into the same number of cells,
    // more than one; else the earliest that makes the most cells. Rows are
    // only counted for the choice.
    char chosen = kSeparators.front();
    std::size_t mostCells = 0;
    for (const char separator : kSeparators) {
        RowSplitter counter(text, separator, 0, nullptr);
        counter.run();
        const RowSplitter::Shape& shape = counter.shape();
        if (shape.rows == 0)
            return outcome;
        if (shape.firstWidth > 1 && shape.even) {
            chosen = separator;
            break;
        }
        if (shape.cells > mostCells) {
            mostCells = shape.cells;
            chosen = separator;
        }
    }
    RowSplitter reader(text, chosen, keptCells, &sink);
    outcome.unclosedQuoteRow = reader.run();
    outcome.rows = reader.shape().rows;
    return outcome;
}


std::vector<std::vector<std::string>> splitDelimitedRows(std::string_view text, char separator)
{
    std::vector<std::vector<std::string>> rows;
    const DelimitedRowSink sink = [&rows](std::vector<std::string>& cells) { rows.push_back(std::move(cells)); };
    RowSplitter splitter(text, separator, std::numeric_limits<std::size_t>::max(), &sink);
    splitter.run();
    return rows;
}

}  // namespace trainer
