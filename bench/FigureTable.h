#pragma once

#include <string>
#include <vector>

// A table of figures printed in Markdown, its columns padded so that it also reads in a terminal.
class FigureTable {
  public:
    explicit FigureTable(std::vector<std::string> header);

    void add(std::vector<std::string> row);
    std::string markdown() const;

  private:
    std::vector<std::vector<std::string>> rows;
};

// `value` with `decimals` digits after the point.
std::string fixed(double value, int decimals);
