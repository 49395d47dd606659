/*
 * Counts transferred bytes and reports them on standard error, with the speed averaged since
 * construction. update decides whether a report is due, by time on a terminal and by quarter
 * elsewhere, and draw formats it; finish reports once more regardless of either limit. drawn_ is
 * true while an unfinished bar occupies the current line, which interrupt and the destructor then
 * have to tidy.
 */
#include "progress.h"

#include <cstdio>

#include <sys/ioctl.h>
#include <unistd.h>

#include "output.h"

namespace glinto::cli {

namespace {

int terminal_width() {
  struct winsize ws;
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col >= 40) return ws.ws_col;
  return 80;
}

}  // namespace

Progress::Progress(std::string label, int64_t total)
    : label_(std::move(label)),
      total_(total),
      terminal_(::isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()),
      last_draw_(start_) {}

Progress::~Progress() {
  if (drawn_ && !finished_ && terminal_) std::fputs("\n", stderr);
}

double Progress::elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double Progress::rate() const {
  double t = elapsed();
  return t > 0 ? static_cast<double>(done_) / t : 0;
}

void Progress::update(int64_t done) {
  done_ = done;
  auto now = std::chrono::steady_clock::now();
  if (terminal_) {
    if (drawn_ && now - last_draw_ < std::chrono::milliseconds(100)) return;
    last_draw_ = now;
    draw(false);
    return;
  }
  if (total_ <= 0 || quiet_) return;
  // 30 of 100 bytes gives quarter 1, and 100 gives 4, which is left to finish. Quarter 0 is
  // recorded without a line, and a jump over several quarters prints one.
  int quarter = static_cast<int>(done_ * 4 / total_);
  if (quarter > last_quarter_ && quarter < 4) {
    last_quarter_ = quarter;
    if (quarter > 0) draw(false);
  }
}

void Progress::finish(int64_t done) {
  if (finished_) return;
  done_ = done;
  draw(true);
  finished_ = true;
}

void Progress::interrupt() {
  if (terminal_ && drawn_ && !finished_) {
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    // Lets the next update draw at once instead of waiting out the 100 ms.
    drawn_ = false;
  }
}

void Progress::draw(bool final) {
  if (glinto::cli::quiet()) return;
  double speed = rate();
  std::string figures = format_bytes(static_cast<double>(done_));
  if (total_ > 0) figures += " of " + format_bytes(static_cast<double>(total_));
  std::string tail = figures + "  " + format_bytes(speed) + "/s";
  if (final)
    tail += "  in " + format_duration(elapsed());
  else if (terminal_ && total_ > 0 && speed > 0)
    tail += "  " + format_duration(static_cast<double>(total_ - done_) / speed) + " left";
  int percent = total_ > 0 ? static_cast<int>(done_ * 100 / total_) : -1;
  if (!terminal_) {
    std::fprintf(stderr, "%s: %s%s\n", label_.c_str(), percent >= 0 ? (std::to_string(percent) + "%, ").c_str() : "",
                tail.c_str());
    std::fflush(stderr);
    return;
  }
  std::string head = label_ + " ";
  std::string pct = percent >= 0 ? " " + std::to_string(percent) + "%" : "";
  // A bar of constant width (room kept for the longest figures), so that it does not jump.
  int room = terminal_width() - static_cast<int>(display_width(head)) - 56;
  std::string bar;
  if (room >= 10) {
    // An 80-column terminal and a head of 10 leave 14 cells; half done gives 7 of each mark.
    int cells = std::min(room, 40);
    int full = total_ > 0 ? static_cast<int>(done_ * cells / total_) : 0;
    // More bytes than total_ would make cells - full negative, which becomes a huge size_t below.
    if (full > cells) full = cells;
    bar = "[" + std::string(static_cast<size_t>(full), '#') + std::string(static_cast<size_t>(cells - full), '.') + "]";
  }
  std::fprintf(stderr, "\r\033[K%s%s%s  %s%s", head.c_str(), bar.c_str(), pct.c_str(), tail.c_str(), final ? "\n" : "");
  std::fflush(stderr);
  // The final newline has closed the line, so the destructor must not add another.
  drawn_ = !final;
}

}  // namespace glinto::cli
