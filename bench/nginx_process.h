// nginx from tools/fixtures under a throw-away directory and CA, for the benchmarks.
#pragma once

#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace glinto::bench {

inline uint16_t free_port() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  uint16_t port = 0;
  if (::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(s);
  return port;
}

inline bool accepts(uint16_t port) {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  ::close(s);
  return ok;
}

// Serves one file of the given size over HTTPS (HTTP/2, the throw-away CA) and plain
// HTTP; stopped with its process group.
class NginxProcess {
 public:
  bool start(const std::string &file, size_t bytes) {
    char pattern[] = "/tmp/glinto-bench-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    dir_ = pattern;
    file_ = file;
    std::string fixtures = std::string(GLINTO_SOURCE_DIR) + "/tools/fixtures";
    if (std::system(("sh " + fixtures + "/make-certs.sh " + dir_ + "/certs >/dev/null 2>&1").c_str()) != 0)
      return false;
    std::system(("mkdir -p " + dir_ + "/www").c_str());
    std::ofstream(dir_ + "/www/" + file) << std::string(bytes, 'b');
    // nginx.sh takes four ports: the first is HTTPS, the last plain HTTP.
    for (uint16_t &p : ports_) p = free_port();
    std::vector<std::string> args = {"sh", fixtures + "/nginx.sh", dir_, dir_ + "/certs", dir_ + "/www"};
    for (uint16_t p : ports_) args.push_back(std::to_string(p));
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // nginx.sh execs nginx: it ends with this program
      std::vector<char *> argv;
      for (auto &a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv("/bin/sh", argv.data());
      _exit(127);
    }
    for (int i = 0; i < 100; ++i) {
      if (accepts(ports_[0]) && accepts(ports_[3])) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  ~NginxProcess() {
    if (pid_ > 0) {
      kill(-pid_, SIGTERM);
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (!dir_.empty()) std::system(("rm -rf " + dir_).c_str());
  }
  std::string https_url() const { return "https://127.0.0.1:" + std::to_string(ports_[0]) + "/" + file_; }
  std::string http_url() const { return "http://127.0.0.1:" + std::to_string(ports_[3]) + "/" + file_; }
  std::string ca() const { return dir_ + "/certs/ca.pem"; }
  // The directory served, where a benchmark may drop files of its own.
  std::string www() const { return dir_ + "/www"; }

 private:
  std::string dir_, file_;
  pid_t pid_ = -1;
  uint16_t ports_[4] = {};
};

}  // namespace glinto::bench
