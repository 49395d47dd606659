// Transfer progress on standard error (nothing with --quiet): a bar redrawn in place on a terminal (bytes, rate,
// time left), plain lines at every quarter otherwise, so that logs stay readable.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace glinto::cli {

class Progress {
 public:
  // total 0 or less: unknown.
  Progress(std::string label, int64_t total);
  ~Progress();
  Progress(const Progress &) = delete;
  Progress &operator=(const Progress &) = delete;

  void set_total(int64_t total) { total_ = total; }
  // Bytes done so far (monotonic per transfer; a resent range may go back).
  void update(int64_t done);
  // Ends the bar's line; the final figures stay on screen.
  void finish(int64_t done);
  // Clears the bar's line before other output, which the next update redraws below.
  void interrupt();
  // True when drawn as a bar on a terminal.
  bool terminal() const { return terminal_; }
  // Stops the quarter lines of plain output (the caller prints its own milestones).
  void quiet_lines() { quiet_ = true; }
  double elapsed() const;
  double rate() const;  // bytes per second so far

 private:
  void draw(bool final);

  std::string label_;
  int64_t total_;
  int64_t done_ = 0;
  bool terminal_;
  bool drawn_ = false;
  bool finished_ = false;
  bool quiet_ = false;
  int last_quarter_ = -1;
  std::chrono::steady_clock::time_point start_, last_draw_;
};

}  // namespace glinto::cli
