// Output for people and for programs: tables, field lists, dates, sizes, and indented JSON.
// Texts from the service are cleaned of control characters before they reach a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <jansson.h>

namespace glinto::cli {

// A text fit for one line: control characters (escape sequences included) become spaces,
// invalid UTF-8 becomes "?".
std::string clean(std::string_view text);
std::string clean(const char *text);  // null gives ""
// At most width characters, an ellipsis marking a cut.
std::string shorten(const std::string &text, size_t width);
size_t display_width(std::string_view text);

// "2020-04-24 04:13" in local time; "" for 0 or less.
std::string format_date(int64_t seconds);
// "1.2 MiB", "532 B".
std::string format_bytes(double bytes);
// "0:07", "1:02:03".
std::string format_duration(double seconds);
// Decimal, or "" for the model's "not given" value -1.
std::string format_count(int64_t value);

// Columns sized to their widest cell (capped), numbers aligned right.
class Table {
 public:
  struct Column {
    std::string title;
    bool right = false;  // numbers
    size_t max = 40;
  };
  explicit Table(std::vector<Column> columns) : columns_(std::move(columns)) {}
  void add(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
  bool empty() const { return rows_.empty(); }
  void print() const;

 private:
  std::vector<Column> columns_;
  std::vector<std::vector<std::string>> rows_;
};

// "Label:  value" lines; empty values are left out.
class Fields {
 public:
  void add(const std::string &label, const std::string &value) {
    if (!value.empty()) rows_.emplace_back(label, value);
  }
  void print() const;

 private:
  std::vector<std::pair<std::string, std::string>> rows_;
};

// The value as JSON indented by two, followed by a newline, on standard output.
void print_json(const json_t *value);

// Data (results, tables, JSON) go to standard output; progress and status lines to
// standard error, where --quiet silences them. Failures are reported whatever --quiet says.
void set_quiet(bool quiet);
bool quiet();
// A status line on standard error ("glinto: " is not prefixed: it is not a failure).
void note(const std::string &line);

// "page 1 of 14, 27 photos" from a paging cursor's values (-1 when unknown).
std::string paging_line(int32_t page, int32_t pages, int32_t total, std::string_view noun);

}  // namespace glinto::cli
