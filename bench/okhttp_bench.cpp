// The engine against OkHttp on the JDK: the same 1 KiB HTTPS GETs to one nginx on loopback,
// the same number in flight over the same connections, in paired rounds.
//
//   okhttp_bench CLASSPATH [requests] [rounds] [sync|async] [concurrency]
//
// bench/okhttp.sh builds both halves and runs this; CLASSPATH holds OkHttp, Okio and
// bench/okhttp/OkHttpBench.class. Two settings, each against its own JVM kept warm:
//   HTTP/1.1  one transfer per connection, `concurrency` connections;
//   HTTP/2    one connection carrying `concurrency` streams.
// Each round runs both sides in turn, which one first alternating; the figures are the
// median per-round ratios (engine over OkHttp) with their range. CPU time is each
// process's own: getrusage here, the JVM's process CPU time (all its threads) there.
// nginx gives each side its own port and logs the protocol and connection of every
// request, so the summary shows what each side really spoke and how many connections
// it opened.
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glinto/http.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "nginx_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using glinto::bench::accepts;
using glinto::bench::free_port;

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Run {
  double seconds = 0, cpu = 0, server = 0;  // server: nginx's CPU seconds meanwhile
  int failures = 0;
  std::string protocol;
};

// nginx with one TLS port per side and setting: HTTP/2 ports offer h2 and http/1.1 by
// ALPN, HTTP/1.1 ports only http/1.1 (the engine asks libcurl for its default, h2 when
// offered, so the server decides).
class Nginx {
 public:
  enum Port { kEngineH1, kJavaH1, kEngineH2, kJavaH2, kPorts };

  bool start() {
    char pattern[] = "/tmp/glinto-okhttp-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    dir_ = pattern;
    std::string fixtures = std::string(GLINTO_SOURCE_DIR) + "/tools/fixtures";
    if (std::system(("sh " + fixtures + "/make-certs.sh " + dir_ + "/certs >/dev/null 2>&1").c_str()) != 0)
      return false;
    std::system(("mkdir -p " + dir_ + "/www " + dir_ + "/logs " + dir_ + "/tmp").c_str());
    std::ofstream(dir_ + "/www/small.bin") << std::string(1024, 'b');
    std::ofstream conf(dir_ + "/nginx.conf");
    conf << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << dir_ << "/nginx.pid;\nlock_file " << dir_
         << "/nginx.lock;\nerror_log " << dir_ << "/logs/error.log warn;\nevents { worker_connections 512; }\nhttp {\n"
         << "  log_format sides '$server_port $server_protocol $connection';\n"
         << "  access_log " << dir_ << "/logs/access.log sides buffer=256k;\n"
         << "  client_body_temp_path " << dir_ << "/tmp/body;\n  proxy_temp_path " << dir_ << "/tmp/proxy;\n"
         << "  fastcgi_temp_path " << dir_ << "/tmp/fastcgi;\n  uwsgi_temp_path " << dir_ << "/tmp/uwsgi;\n"
         << "  scgi_temp_path " << dir_
         << "/tmp/scgi;\n  default_type application/octet-stream;\n"
         // No connection ends within a run: both sides would pay for new handshakes.
         << "  keepalive_timeout 300s;\n  keepalive_requests 100000000;\n"
         << "  ssl_protocols TLSv1.2 TLSv1.3;\n  ssl_session_cache shared:tls:1m;\n"
         << "  ssl_certificate " << dir_ << "/certs/server.pem;\n  ssl_certificate_key " << dir_
         << "/certs/server.key;\n";
    for (int p = 0; p < kPorts; ++p) {
      ports_[p] = free_port();
      conf << "  server { listen 127.0.0.1:" << ports_[p] << (p >= kEngineH2 ? " ssl http2;" : " ssl;") << " root "
           << dir_ << "/www; }\n";
    }
    conf << "}\n";
    conf.close();
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      const char *nginx = std::getenv("NGINX") ? std::getenv("NGINX") : "/usr/sbin/nginx";
      std::string conf_path = dir_ + "/nginx.conf";
      execl(nginx, nginx, "-p", dir_.c_str(), "-c", conf_path.c_str(), "-e", (dir_ + "/logs/error.log").c_str(),
            static_cast<char *>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 100; ++i) {
      bool all = true;
      for (uint16_t p : ports_) all = all && accepts(p);
      if (all) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  ~Nginx() {
    stop();
    if (!dir_.empty()) std::system(("rm -rf " + dir_).c_str());
  }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGQUIT);  // a graceful stop flushes the buffered access log
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // nginx's CPU time so far, in the kernel's ticks of /proc/PID/stat.
  double cpu_seconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t end = text.rfind(')');  // the command name may hold blanks
    if (end == std::string::npos) return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field && i <= 15; ++i)
      if (i >= 14) ticks += std::atof(field.c_str());  // utime, stime
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  std::string url(Port p) const { return "https://127.0.0.1:" + std::to_string(ports_[p]) + "/small.bin"; }
  std::string ca() const { return dir_ + "/certs/ca.pem"; }

  // Per port: requests by protocol and the number of distinct connections.
  void summary(const char *const names[kPorts]) const {
    std::ifstream log(dir_ + "/logs/access.log");
    std::map<std::string, std::map<std::string, long>> protocols;
    std::map<std::string, std::set<std::string>> connections;
    std::string port, protocol, connection;
    while (log >> port >> protocol >> connection) {
      protocols[port][protocol]++;
      connections[port].insert(connection);
    }
    for (int p = 0; p < kPorts; ++p) {
      std::string key = std::to_string(ports_[p]);
      std::printf("  %-16s", names[p]);
      for (const auto &[name, count] : protocols[key]) std::printf(" %s: %ld requests", name.c_str(), count);
      std::printf(", %zu connections\n", connections[key].size());
    }
  }

 private:
  std::string dir_;
  pid_t pid_ = -1;
  uint16_t ports_[kPorts] = {};
};

// The engine: a started looper over one pool; each completion adds the next request.
class Engine {
 public:
  Engine(const std::string &url, int concurrency, bool multiplex) : url_(url) {
    pool_ = httppool_create();
    httppool_setmaxrequests(pool_, concurrency);
    int connections = multiplex ? 1 : concurrency;
    httppool_setmaxconnections(pool_, connections);
    httppool_setmaxhostconnections(pool_, connections);
    httppool_setkeepalivepoolsize(pool_, std::max(30, concurrency));
    httppool_setpipelining(pool_, multiplex ? 1 : 0, 0);
    looper_ = httppoollooper_create();
    httppoollooper_addPool(looper_, pool_);
    httppoollooper_start(looper_);
  }
  ~Engine() {
    httppoollooper_stop(looper_, 1);
    httppoollooper_release(looper_);
    httppool_release(pool_);
  }

  Run run(int total, int concurrency) {
    total_ = total;
    done_ = issued_ = failures_ = 0;
    auto start = Clock::now();
    double cpu = cpu_seconds();
    for (int i = 0; i < concurrency && i < total; ++i) issue();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return done_.load() >= total_; });
    Run run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.cpu = cpu_seconds() - cpu;
    run.failures = failures_.load();
    return run;
  }

 private:
  static int32_t completed(httprequest *r) {
    auto *self = static_cast<Engine *>(httprequest_getprivate(r));
    int32_t length = 0;
    httprequest_getcontent(r, &length);
    if (httprequest_getcode(r) != 200 || length != 1024) self->failures_++;
    if (self->issued_ < self->total_) self->issue();
    if (++self->done_ == self->total_) {
      std::lock_guard lock(self->mutex_);
      self->finished_.notify_all();
    }
    return 0;
  }
  void issue() {
    httprequest *r = httprequest_create(url_.c_str());
    httprequest_setprivate(r, this);
    httprequest_setcallback(r, &Engine::completed);
    issued_++;
    httppool_add(pool_, r);
  }

  std::string url_;
  httppool *pool_;
  httppoollooper *looper_;
  std::atomic<int> issued_{0}, done_{0}, failures_{0};
  int total_ = 0;
  std::mutex mutex_;
  std::condition_variable finished_;
};

// The JVM half, spoken to through its standard input and output.
class Jvm {
 public:
  bool start(const std::vector<std::string> &args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      std::vector<char *> argv;
      for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
    return to_ && from_;
  }
  ~Jvm() {
    if (to_) {
      std::fputs("quit\n", to_);
      std::fclose(to_);
    }
    if (from_) std::fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool run(int total, Run &result) {
    std::fprintf(to_, "run %d\n", total);
    std::fflush(to_);
    char line[256], protocol[32] = "";
    while (std::fgets(line, sizeof line, from_)) {
      if (std::sscanf(line, "RESULT %lf %lf %d %31s", &result.seconds, &result.cpu, &result.failures, protocol) == 4) {
        result.protocol = protocol;
        return true;
      }
    }
    return false;
  }

 private:
  pid_t pid_ = -1;
  FILE *to_ = nullptr, *from_ = nullptr;
};

struct Spread {
  double median, low, high;
};

Spread spread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  return {median, v.front(), v.back()};
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CLASSPATH [requests] [rounds] [sync|async] [concurrency]\n", argv[0]);
    return 2;
  }
  const std::string classpath = argv[1];
  const int total = argc > 2 ? std::atoi(argv[2]) : 30000;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 7;
  const std::string mode = argc > 4 ? argv[4] : "sync";
  const int concurrency = argc > 5 ? std::atoi(argv[5]) : 8;
  if (total <= 0 || rounds <= 0 || concurrency <= 0 || (mode != "sync" && mode != "async")) {
    std::fprintf(stderr, "usage: %s CLASSPATH [requests] [rounds] [sync|async] [concurrency]\n", argv[0]);
    return 2;
  }
  Nginx nginx;
  if (!nginx.start()) {
    std::fprintf(stderr, "nginx did not start\n");
    return 1;
  }
  httppool_init();
  httpsettings_init();
  httpsettings_set_cabundle(nginx.ca().c_str());
  std::printf("%d HTTPS GETs of 1 KiB per run, %d in flight, %d paired rounds, OkHttp %s calls\n", total, concurrency,
              rounds, mode.c_str());

  struct Setting {
    const char *name;
    bool multiplex;
    Nginx::Port engine, java;
    const char *protocol;
  };
  const Setting settings[] = {
      {"HTTP/1.1", false, Nginx::kEngineH1, Nginx::kJavaH1, "h1"},
      {"HTTP/2", true, Nginx::kEngineH2, Nginx::kJavaH2, "h2"},
  };
  for (const Setting &s : settings) {
    Jvm jvm;
    if (!jvm.start({"java", "-cp", classpath, "OkHttpBench", nginx.url(s.java), nginx.ca(), s.protocol,
                    std::to_string(concurrency), mode})) {
      std::fprintf(stderr, "java did not start\n");
      return 1;
    }
    Engine engine(nginx.url(s.engine), concurrency, s.multiplex);
    // Warm-up: connections, TLS sessions and the JIT (OkHttp's hot paths compiled by C2).
    Run warm;
    engine.run(total / 2, concurrency);
    for (int i = 0; i < 3; ++i)
      if (!jvm.run(total, warm)) {
        std::fprintf(stderr, "no answer from java\n");
        return 1;
      }
    std::vector<double> speed, cpu, engineRate, javaRate, engineCpu, javaCpu, engineServer, javaServer;
    int failures = 0;
    std::string javaProtocol = warm.protocol;
    for (int round = 0; round < rounds; ++round) {
      Run e, j;
      for (int k = 0; k < 2; ++k) {
        double server = nginx.cpu_seconds();
        if ((round + k) % 2 == 0) {
          e = engine.run(total, concurrency);
          e.server = nginx.cpu_seconds() - server;
        } else if (jvm.run(total, j)) {
          j.server = nginx.cpu_seconds() - server;
        } else {
          std::fprintf(stderr, "no answer from java\n");
          return 1;
        }
      }
      failures += e.failures + j.failures;
      speed.push_back(j.seconds / e.seconds);
      cpu.push_back(e.cpu / j.cpu);
      engineRate.push_back(total / e.seconds);
      javaRate.push_back(total / j.seconds);
      engineCpu.push_back(e.cpu / total * 1e6);
      javaCpu.push_back(j.cpu / total * 1e6);
      engineServer.push_back(e.server / e.seconds * 100);
      javaServer.push_back(j.server / j.seconds * 100);
    }
    Spread sp = spread(speed), c = spread(cpu), er = spread(engineRate), jr = spread(javaRate), ec = spread(engineCpu),
           jc = spread(javaCpu);
    std::printf("%s (engine: %s; OkHttp answered over %s)\n", s.name,
                s.multiplex ? "multiplexing, 1 connection" : "1 transfer per connection", javaProtocol.c_str());
    std::printf("  engine  %8.0f req/s (%.0f-%.0f)  %6.1f us CPU/request (%.1f-%.1f)\n", er.median, er.low, er.high,
                ec.median, ec.low, ec.high);
    std::printf("  OkHttp  %8.0f req/s (%.0f-%.0f)  %6.1f us CPU/request (%.1f-%.1f)\n", jr.median, jr.low, jr.high,
                jc.median, jc.low, jc.high);
    // nginx has one worker: near 100% of a core it is what limits both sides' req/s.
    std::printf("  nginx busy   %.0f%% of a core beside the engine, %.0f%% beside OkHttp\n",
                spread(engineServer).median, spread(javaServer).median);
    std::printf("  engine / OkHttp: req/s x%.3f (%.3f-%.3f), CPU per request x%.3f (%.3f-%.3f)%s\n", sp.median, sp.low,
                sp.high, c.median, c.low, c.high, failures ? "  FAILURES" : "");
    std::fflush(stdout);
  }
  nginx.stop();
  static const char *const names[] = {"engine HTTP/1.1", "OkHttp HTTP/1.1", "engine HTTP/2", "OkHttp HTTP/2"};
  std::printf("nginx saw (warm-up included):\n");
  nginx.summary(names);
  return 0;
}
