// Start-up benchmark of the real executable: the wall time from starting the
// process to the logo's first frame (goal under 0.3 s) and to the moment every
// sheet is loaded, the background one included (goal well inside the logo's 5 s).
// Each run is a fresh process with an empty data directory; the first run is the
// coldest the page cache allows. Run: bubble-ark-coldstart [--runs N] [--bin PATH] [--no-gl]
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

double nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Run {
    double firstFrameMs = -1, sheetsMs = -1, exitMs = -1;
    int code = -1;
};

// The executable's log lines that mark the two moments.
const char* const kFirstFrame = "Logo: first frame";
const char* const kSheetsLoaded = "LoadResources: done";

Run runOnce(const std::string& bin, bool withGL) {
    char tmpl[] = "/tmp/bubble-ark-coldstart-XXXXXX";
    std::string dir = mkdtemp(tmpl) ? std::string(tmpl) : std::string("/tmp");
    // The frames are the logo's 5 s; a screenshot asks for the offscreen GL
    // context, so the sheets are decoded and uploaded as in a window.
    std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + bin +
                      "' --headless --frames 300 --data-dir '" + dir + "/data'" +
                      (withGL ? " --screenshot '" + dir + "/logo.png'" : std::string()) + " 2>&1";
    Run r;
    double t0 = nowMs();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char line[4096];
    while (std::fgets(line, sizeof line, p)) {
        double t = nowMs() - t0;
        if (r.firstFrameMs < 0 && std::strstr(line, kFirstFrame)) r.firstFrameMs = t;
        if (r.sheetsMs < 0 && std::strstr(line, kSheetsLoaded)) r.sheetsMs = t;
    }
    int status = pclose(p);
    r.exitMs = nowMs() - t0;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string clean = "rm -rf '" + dir + "'";
    if (std::system(clean.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir.c_str());
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::string bin = BA_BENCH_EXECUTABLE;
    bool withGL = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--bin") && i + 1 < argc) bin = argv[++i];
        else if (!std::strcmp(argv[i], "--no-gl")) withGL = false;
    }
    std::printf("bubble-ark-coldstart: %s, %d runs, %s\n", bin.c_str(), runs,
                withGL ? "offscreen GLES2" : "the null renderer");
    std::vector<double> first, sheets;
    for (int i = 0; i < runs; ++i) {
        Run r = runOnce(bin, withGL);
        if (r.code != 0 || r.firstFrameMs < 0) {
            std::printf("run %d: exit code %d, no logo frame seen\n", i + 1, r.code);
            return 1;
        }
        std::printf("run %d: logo first frame %7.1f ms   every sheet loaded %7.1f ms   process end %7.1f ms\n", i + 1,
                    r.firstFrameMs, r.sheetsMs, r.exitMs);  // -1: not within the run
        first.push_back(r.firstFrameMs);
        if (r.sheetsMs >= 0) sheets.push_back(r.sheetsMs);
    }
    std::printf("median: logo first frame %.1f ms (goal < 300 ms)\n", median(first));
    if (sheets.size() == first.size())
        std::printf("median: every sheet loaded %.1f ms (goal well < 5000 ms)\n", median(sheets));
    else
        std::printf("the background sheet arrived in %zu of %d runs before the run's 300 frames ended\n",
                    sheets.size(), runs);
    // Headless frames run as fast as they can: the background sheet is asked for
    // at the 0.3 s step of the virtual clock, which a 60 fps window reaches 0.3 s
    // after the logo's first frame; add that for the paced figure.
    std::printf("paced at 60 fps the background request goes out 300 ms after the logo's first frame\n");
    return 0;
}
