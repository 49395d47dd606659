/*
 * Lists the process's threads from /proc and tells, from two per-thread text files, which of them
 * sleep in a given system call. blocked_in joins the scheduler state with the call's number and
 * arguments, the two predicates test its result, and sleeping filters a thread list through
 * either. Nothing is cached, so an answer may be out of date once returned.
 */
#include "common/threads.h"

#include <dirent.h>
#include <linux/futex.h>
#include <sys/syscall.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace glinto::test {
namespace {

// A thread that has already exited gives an empty string, which callers turn into '?' or null.
std::string read_task_file(pid_t tid, const char *name) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The state letter of /proc/.../stat: after the command name, which may hold spaces and ')'.
char state_of(pid_t tid) {
  std::string stat = read_task_file(tid, "stat");
  // In "42 (a) b) S 1" the last ')' is at 8, so the state is at 10.
  size_t end = stat.rfind(')');
  return end == std::string::npos || end + 2 >= stat.size() ? '?' : stat[end + 2];
}

}  // namespace

std::vector<pid_t> thread_ids() {
  std::vector<pid_t> ids;
  DIR *dir = ::opendir("/proc/self/task");
  if (!dir) return ids;
  while (dirent *entry = ::readdir(dir)) {
    char *end = nullptr;
    long id = std::strtol(entry->d_name, &end, 10);
    if (end != entry->d_name && *end == '\0' && id > 0) ids.push_back(static_cast<pid_t>(id));
  }
  ::closedir(dir);
  // readdir promises no order, and set_difference in new_threads needs both ranges sorted.
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<pid_t> new_threads(const std::vector<pid_t> &before) {
  std::vector<pid_t> now = thread_ids(), added;
  std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(added));
  return added;
}

std::optional<Blocked> blocked_in(pid_t tid) {
  if (state_of(tid) != 'S') return std::nullopt;
  // "NR ARG1 ... ARG6 SP PC" in hex but for NR; "running", or "-1 SP PC" outside a call.
  std::istringstream fields(read_task_file(tid, "syscall"));
  Blocked blocked;
  if (!(fields >> blocked.number) || blocked.number < 0) return std::nullopt;
  for (uint64_t &argument : blocked.arguments)
    if (!(fields >> std::hex >> argument)) return std::nullopt;
  return blocked;
}

bool sleeping_in_poll(pid_t tid) {
  std::optional<Blocked> b = blocked_in(tid);
  if (!b) return false;
#ifdef SYS_poll
  if (b->number == SYS_poll) return true;
#endif
  return b->number == SYS_ppoll;
}

bool sleeping_in_timed_wait(pid_t tid) {
  std::optional<Blocked> b = blocked_in(tid);
  if (!b || b->number != SYS_futex) return false;
  // Masking drops the private and realtime flags: 137 (128 + 9) becomes 9, FUTEX_WAIT_BITSET.
  // Argument 3 is the timeout pointer, null for an untimed wait.
  const uint64_t op = b->arguments[1] & FUTEX_CMD_MASK;
  return (op == FUTEX_WAIT || op == FUTEX_WAIT_BITSET) && b->arguments[3] != 0;
}

std::vector<pid_t> sleeping(const std::vector<pid_t> &threads, bool (*asleep)(pid_t)) {
  std::vector<pid_t> out;
  for (pid_t tid : threads)
    if (asleep(tid)) out.push_back(tid);
  return out;
}

}  // namespace glinto::test
