/*
 * Turns text and numbers into terminal-ready strings and prints tables, field lists, JSON and
 * status lines. Table and Fields pass their values through clean, which uses utf8_sequence to tell
 * whole characters from stray bytes; Table then shortens each cell and pads it by display_width.
 * Results go to standard output, while note writes to standard error unless the shared quiet_mode
 * flag is set.
 */
#include "output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace glinto::cli {

namespace {

// Length of the UTF-8 sequence starting at p (0 when invalid), and its code point.
size_t utf8_sequence(std::string_view s, size_t i, uint32_t *cp) {
  auto c = static_cast<unsigned char>(s[i]);
  size_t n;
  uint32_t v;
  if (c < 0x80) {
    *cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    n = 2;
    v = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3;
    v = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4;
    v = c & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; this check keeps the loop below from
  // reading past s.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    auto d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 A9 starts with v = 3 and ends as 3 * 64 + 0x29 =
    // 0xE9.
    v = (v << 6) | (d & 0x3F);
  }
  // Overlong forms and surrogates are not text.
  if ((n == 2 && v < 0x80) || (n == 3 && v < 0x800) || (n == 4 && (v < 0x10000 || v > 0x10FFFF)) ||
      (v >= 0xD800 && v <= 0xDFFF))
    return 0;
  *cp = v;
  return n;
}

}  // namespace

std::string clean(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    size_t n = utf8_sequence(text, i, &cp);
    // Skipping a single byte lets decoding pick up again at the next valid lead byte, so a broken
    // sequence does not swallow the text after it.
    if (n == 0) {
      out += '?';
      ++i;
      continue;
    }
    // Testing the decoded value also catches the controls from 0x80 to 0x9F, which UTF-8 writes as
    // two bytes and some terminals obey.
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0))
      out += ' ';
    else
      out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string clean(const char *text) { return text ? clean(std::string_view(text)) : std::string(); }

// Counts the bytes that are not UTF-8 continuation bytes, so it gives code points: wide characters
// and combining marks count as one each.
size_t display_width(std::string_view text) {
  size_t width = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++width;
  return width;
}

std::string shorten(const std::string &text, size_t width) {
  // A width of 0 means no limit.
  if (display_width(text) <= width || width == 0) return text;
  std::string out;
  size_t shown = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80) {
      // Stops at a character's first byte, so no sequence is split, and keeps one place for the
      // ellipsis: width 10 leaves 9 characters.
      if (shown + 1 >= width) break;
      ++shown;
    }
    out += text[i];
  }
  return out + "\u2026";
}

std::string format_date(int64_t seconds) {
  if (seconds <= 0) return {};
  time_t t = static_cast<time_t>(seconds);
  struct tm tm;
  if (!localtime_r(&t, &tm)) return {};
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &tm);
  return buffer;
}

std::string format_bytes(double bytes) {
  static const char *units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
  int unit = 0;
  // 1536 becomes 1.5 KiB; values past the last unit stay in TiB.
  while (bytes >= 1024 && unit < 4) {
    bytes /= 1024;
    ++unit;
  }
  char buffer[32];
  if (unit == 0)
    std::snprintf(buffer, sizeof buffer, "%.0f B", bytes);
  else
    std::snprintf(buffer, sizeof buffer, bytes < 10 ? "%.1f %s" : "%.0f %s", bytes, units[unit]);
  return buffer;
}

std::string format_duration(double seconds) {
  // The negated test also catches NaN; 359999 is 99:59:59, the longest duration shown.
  if (!(seconds >= 0) || seconds > 359999) return "--:--";
  auto total = static_cast<long>(std::lround(seconds));
  char buffer[32];
  if (total >= 3600)
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  else
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld", total / 60, total % 60);
  return buffer;
}

std::string format_count(int64_t value) { return value < 0 ? std::string() : std::to_string(value); }

void Table::print() const {
  std::vector<size_t> widths;
  for (const auto &c : columns_) widths.push_back(display_width(c.title));
  std::vector<std::vector<std::string>> cells;
  for (const auto &row : rows_) {
    std::vector<std::string> line;
    for (size_t i = 0; i < columns_.size(); ++i) {
      // Cleaning comes before shortening so that the cut counts valid characters. Missing cells
      // become blanks, and cells beyond the last column are ignored.
      std::string cell = i < row.size() ? shorten(clean(row[i]), columns_[i].max) : std::string();
      widths[i] = std::max(widths[i], display_width(cell));
      line.push_back(std::move(cell));
    }
    cells.push_back(std::move(line));
  }
  auto emit = [&](const std::vector<std::string> &line) {
    std::string out;
    for (size_t i = 0; i < columns_.size(); ++i) {
      // Cannot go below zero, because widths[i] is the maximum over the title and every cell of
      // the column.
      size_t pad = widths[i] - display_width(line[i]);
      bool last = i + 1 == columns_.size();
      if (columns_[i].right)
        out += std::string(pad, ' ') + line[i];
      else
        out += line[i] + (last ? std::string() : std::string(pad, ' '));
      if (!last) out += "  ";
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    std::printf("%s\n", out.c_str());
  };
  std::vector<std::string> titles;
  for (const auto &c : columns_) titles.push_back(c.title);
  emit(titles);
  for (const auto &line : cells) emit(line);
}

void Fields::print() const {
  size_t width = 0;
  for (const auto &[label, value] : rows_) width = std::max(width, display_width(label));
  for (const auto &[label, value] : rows_)
    std::printf("%s:%s %s\n", label.c_str(), std::string(width - display_width(label), ' ').c_str(),
                clean(value).c_str());
}

void print_json(const json_t *value) {
  if (!value) {
    std::printf("null\n");
    return;
  }
  char *text = json_dumps(value, JSON_INDENT(2) | JSON_ENCODE_ANY);
  std::printf("%s\n", text ? text : "null");
  // The library may have given jansson its own allocator: free with jansson's.
  json_malloc_t unused_malloc = nullptr;
  json_free_t release = nullptr;
  json_get_alloc_funcs(&unused_malloc, &release);
  if (text) (release ? release : std::free)(text);
}

namespace {
bool quiet_mode = false;
}  // namespace

void set_quiet(bool quiet) { quiet_mode = quiet; }
bool quiet() { return quiet_mode; }

void note(const std::string &line) {
  if (quiet_mode) return;
  // Flushing standard output first keeps data and status lines in order when both go to the same
  // terminal.
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

std::string paging_line(int32_t page, int32_t pages, int32_t total, std::string_view noun) {
  std::string out;
  // A page of 0 or less drops the page part and a negative total drops the count, so with neither
  // known the result is empty.
  if (page > 0) {
    out = "page " + std::to_string(page);
    if (pages >= 0) out += " of " + std::to_string(pages);
  }
  if (total >= 0) {
    if (!out.empty()) out += ", ";
    out += std::to_string(total) + " " + std::string(noun);
  }
  return out;
}

}  // namespace glinto::cli
