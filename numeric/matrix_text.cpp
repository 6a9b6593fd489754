#include "numeric/matrix_text.h"

#include "ground/decimal_text.h"
#include "ground/text_util.h"
#include "numeric/matrix_store.h"

#include <algorithm>

namespace Matrix_Fns {

using Calculator::Mtx;

namespace {

constexpr char kCountSep = '|';
constexpr char kHeadEnd = '@';
constexpr char kRowSep = '\r';
constexpr char kCellSep = '\t';
// Room for the head "R-1|C-1@".
constexpr size_t kHeadReserve = 48;

/// A head field read as a last index and turned into a count; any value beyond the store's limit stays
/// beyond it, and no value overflows.
int64_t countFromLastIndex(std::string_view field) {
    const int64_t last = Util::codeValue(field);
    if (last < 0) return 0;
    return last >= kMaxElements ? kMaxElements + 1 : last + 1;
}

} // namespace

std::string MtxToString(const Mtx& m) {
    std::string out;
    AppendMtxText(out, m, std::string_view(&kRowSep, 1), std::string_view(&kCellSep, 1));
    return out;
}

void AppendMtxText(std::string& out, const Mtx& m, std::string_view rowSep, std::string_view cellSep) {
    if (m.empty()) return;
    // The text of the largest matrices is tens of megabytes: one allocation, each number written in place.
    const auto cells = static_cast<size_t>(m.rows * m.cols);
    out.reserve(out.size() + kHeadReserve + cells * (Global_Methods::kXStrMax + cellSep.size()) +
                static_cast<size_t>(m.rows) * rowSep.size());
    out += Util::intText(m.rows - 1);
    out += kCountSep;
    out += Util::intText(m.cols - 1);
    out += kHeadEnd;
    for (int64_t i = 0; i < m.rows; ++i) {
        if (i > 0) out += rowSep;
        for (int64_t j = 0; j < m.cols; ++j) {
            if (j > 0) out += cellSep;
            Global_Methods::appendXStr(out, m.at(i, j));
        }
    }
}

namespace {

/// The element counts a text form's head describes (0 by 0 for the empty text).
std::pair<int64_t, int64_t> headCounts(std::string_view text) {
    if (text.empty()) return {0, 0};
    const std::string_view head = text.substr(0, text.find(kHeadEnd));
    const size_t bar = head.find(kCountSep);
    std::string_view colField;
    if (bar != std::string_view::npos) {
        colField = head.substr(bar + 1);
        colField = colField.substr(0, colField.find(kCountSep));
    }
    return {countFromLastIndex(head.substr(0, bar)), countFromLastIndex(colField)};
}

} // namespace

bool TooLargeForStore(std::string_view text) {
    const auto [rows, cols] = headCounts(text);
    return !sizeFits(rows, cols);
}

int64_t ElementCount(std::string_view text) {
    const auto [rows, cols] = headCounts(text);
    return sizeFits(rows, cols) ? rows * cols : kMaxElements + 1;
}

Mtx StringToMtx(std::string_view text) {
    Mtx m;
    StringToMtx(text, m, nullptr);
    return m;
}

bool StringToMtx(std::string_view text, Mtx& out, bool (*stop)()) {
    // Between two looks at stop: well under a millisecond of reading.
    constexpr int64_t kElementsBetweenChecks = 1 << 12;
    out = Mtx();
    if (text.empty()) return true;
    const size_t at = text.find(kHeadEnd);
    const auto [rows, cols] = headCounts(text);
    // The head is trusted only as far as the store's limit: a hostile one must not allocate.
    if (!sizeFits(rows, cols)) return true;
    Mtx m(rows, cols);
    if (at != std::string_view::npos) {
        std::string_view body = text.substr(at + 1);
        body = body.substr(0, body.find(kHeadEnd));
        // Row by row and cell by cell, as far as the head's counts: what lies beyond them is passed over
        // without being split into pieces first. Every element the head describes counts towards the next
        // look at stop, the missing ones (zeros) too: a short text may still describe a large matrix.
        int64_t elements = 0;
        size_t rowStart = 0;
        for (int64_t i = 0; i < rows; ++i) {
            const bool rowThere = rowStart <= body.size();
            const size_t rowEnd = rowThere ? std::min(body.find(kRowSep, rowStart), body.size()) : 0;
            const std::string_view row =
                rowThere ? body.substr(rowStart, rowEnd - rowStart) : std::string_view();
            size_t cellStart = rowThere ? 0 : 1;
            for (int64_t j = 0; j < cols; ++j) {
                if (cellStart <= row.size()) {
                    const size_t cellEnd = std::min(row.find(kCellSep, cellStart), row.size());
                    m.at(i, j) = Util::val(row.substr(cellStart, cellEnd - cellStart));
                    cellStart = cellEnd + 1;
                }
                if (stop && ++elements % kElementsBetweenChecks == 0 && stop()) return false;
            }
            rowStart = rowThere ? rowEnd + 1 : rowStart;
        }
    } else if (stop && rows * cols >= kElementsBetweenChecks && stop()) {
        return false;
    }
    out = std::move(m);
    return true;
}

} // namespace Matrix_Fns
