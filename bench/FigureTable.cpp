/*
 * Collects rows of strings, the first being the header, and renders them as a Markdown table. Each
 * column is padded to its widest cell, counted in displayed characters and never less than 3, so
 * the rule row always has at least three dashes.
 */
#include "bench/FigureTable.h"

#include <algorithm>
#include <cstdio>

namespace {

// Characters as a terminal shows them: UTF-8 continuation bytes take no room.
std::size_t displayWidth(const std::string& text) {
    // Counts every byte whose top two bits are not 10, that is, ASCII and lead bytes. For example,
    // "µs" is 3 bytes but width 2.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string line(const std::vector<std::string>& cells, const std::vector<std::size_t>& widths) {
    std::string text = "|";
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // Cells missing from a short row print as blanks of the column's width.
        const std::string cell = i < cells.size() ? cells[i] : "";
        text += " " + cell + std::string(widths[i] - displayWidth(cell), ' ') + " |";
    }
    return text + "\n";
}

}  // namespace

FigureTable::FigureTable(std::vector<std::string> header) {
    rows.push_back(std::move(header));
}

void FigureTable::add(std::vector<std::string> row) {
    rows.push_back(std::move(row));
}

std::string FigureTable::markdown() const {
    // The header fixes the column count; cells past it in later rows are ignored.
    std::vector<std::size_t> widths(rows.front().size(), 3);
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
            widths[i] = std::max(widths[i], displayWidth(row[i]));
        }
    }
    std::string text = line(rows.front(), widths);
    std::vector<std::string> rule;
    for (std::size_t width : widths) {
        rule.push_back(std::string(width, '-'));
    }
    text += line(rule, widths);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        text += line(rows[i], widths);
    }
    return text;
}

// For example, fixed(3.14159, 2) gives "3.14".
std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}
