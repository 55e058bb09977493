// bubble-ark-bot: plays levels with the autoplay bot and writes the level report.
// Each level is played in a process of its own (the game keeps global state),
// up to --jobs at a time; every process plays all seeds and settings of its
// level and hands its runs back as a small CSV file.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "BotOptions.h"
#include "BotReport.h"
#include "LevelPlay.h"
#include "StoryNames.h"
#include "engine/Log.h"
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {

struct Job {
    LevelSource source;
    bool missing = false;   // the level file could not be read
    std::string partPath;
    pid_t pid = -1;
};

bool isDir(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool isFile(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool makeDirs(const std::string& path) {
    std::string acc;
    std::stringstream ss(path);
    std::string part;
    if (!path.empty() && path[0] == '/') acc = "/";
    while (std::getline(ss, part, '/')) {
        if (part.empty()) continue;
        acc += part + "/";
        if (::mkdir(acc.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return isDir(path);
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

double wallSeconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// A compiled level in --levels-dir: DIR/Story/Story_n.xml, DIR/LevelData/Story/…
// or DIR/Story_n.xml.
std::string findLevelFile(const std::string& dir, int story, int level) {
    std::string name = std::string(storyName(story)) + "_" + std::to_string(level) + ".xml";
    for (const std::string& p : {dir + "/" + storyName(story) + "/" + name,
                                 dir + "/LevelData/" + storyName(story) + "/" + name, dir + "/" + name})
        if (isFile(p)) return p;
    return std::string();
}

bool buildJobs(const BotOptions& o, std::vector<Job>& jobs) {
    for (int story = 1; story <= STORY_COUNT; ++story) {
        if (o.story && story != o.story) continue;
        for (int level = 1; level <= 25; ++level) {
            if (o.level && level != o.level) continue;
            Job job;
            job.source.story = story;
            job.source.level = level;
            if (!o.levelsDir.empty()) {
                std::string file = findLevelFile(o.levelsDir, story, level);
                if (file.empty()) continue;
                job.source.decodedXml = readLevelFile(file);
                if (job.source.decodedXml.empty()) {
                    std::fprintf(stderr, "bubble-ark-bot: %s is neither level XML nor base64 of it\n", file.c_str());
                    job.missing = true;
                }
            } else {
                std::string name = std::string(storyName(story)) + "_" + std::to_string(level) + ".xml";
                if (!isFile(o.assetsDir + "/LevelData/" + storyName(story) + "/" + name)) {
                    std::fprintf(stderr, "bubble-ark-bot: no shipped level %s in %s\n", name.c_str(), o.assetsDir.c_str());
                    job.missing = true;
                }
            }
            jobs.push_back(job);
        }
    }
    if (jobs.empty()) {
        std::fprintf(stderr, "bubble-ark-bot: no level to play%s%s\n", o.levelsDir.empty() ? "" : " in ",
                     o.levelsDir.c_str());
        return false;
    }
    return true;
}

// The runs a job stands for, each marked with `cause` (a level that could not
// be read, or a worker that died).
std::vector<RunResult> placeholderRuns(const BotOptions& o, const Job& job, const char* cause) {
    std::vector<RunResult> runs;
    for (int s = 0; s < SETTING_COUNT; ++s) {
        if (!o.plays(s)) continue;
        for (int i = 0; i < o.seeds; ++i) {
            RunResult r;
            r.story = job.source.story;
            r.level = job.source.level;
            r.setting = static_cast<BotSetting>(s);
            r.seed = o.seedBase + i;
            r.cause = cause;
            runs.push_back(r);
        }
    }
    return runs;
}

// The worker: all seeds and settings of one level.
int runWorker(const BotOptions& o, const Job& job) {
    std::vector<RunResult> runs;
    for (int s = 0; s < SETTING_COUNT; ++s) {
        if (!o.plays(s)) continue;
        for (int i = 0; i < o.seeds; ++i) {
            PlayOptions play;
            play.assetsDir = o.assetsDir;
            play.setting = static_cast<BotSetting>(s);
            play.seed = o.seedBase + i;
            // A player meets a level with what the levels before left; alone,
            // the player model has no stock (the campaign carries one).
            play.noProps = o.noProps || play.setting == SETTING_PLAYER;
            runs.push_back(playLevel(job.source, play));
        }
    }
    return writeFileAtomic(job.partPath, formatLevelsCsv(runs, true)) ? 0 : 1;
}

// A worker leaves through _exit (the parent's exit handlers and static objects
// are not its to run), which also skips the leak checker's look at exit: under
// the sanitizers it looks here, and a leak ends the worker as a failed one.
int endWorker(int status) {
#ifdef __SANITIZE_ADDRESS__
    __lsan_do_leak_check();
#endif
    return status;
}

std::string progressLine(const std::vector<RunResult>& runs, const Job& job, size_t done, size_t total) {
    int sw = 0, sn = 0, ww = 0, wn = 0, pw = 0, pn = 0, three = 0;
    double cpu = 0;
    for (const RunResult& r : runs) {
        if (r.setting == SETTING_WEAK) ++wn, ww += r.won;
        else if (r.setting == SETTING_PLAYER) ++pn, pw += r.won;
        else ++sn, sw += r.won, three += r.stars >= 3;
        cpu += r.cpuSeconds;
    }
    char line[240];
    std::snprintf(line, sizeof line,
                  "[%zu/%zu] %s %d: strong %d/%d won (%d three-star), weak %d/%d won, player %d/%d won, %.2f s CPU a run",
                  done, total, storyName(job.source.story), job.source.level, sw, sn, three, ww, wn, pw, pn,
                  runs.empty() ? 0.0 : cpu / runs.size());
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    BotOptions o;
    int parsed = parseBotOptions(argc, argv, o);
    if (parsed == 1) return 0;
    if (parsed == 2) return 2;
    if (o.assetsDir.empty()) o.assetsDir = BA_DEFAULT_ASSETS;
    const char* bare = std::getenv("BA_BOT_NO_PROPS");
    o.noProps = bare && bare[0] == '1';
    if (o.outDir.empty()) o.outDir = BA_BOT_DEFAULT_OUT;
    if (!isDir(o.assetsDir)) {
        std::fprintf(stderr, "bubble-ark-bot: --assets: \"%s\" is not a directory\n", o.assetsDir.c_str());
        return 2;
    }
    if (!o.levelsDir.empty() && !isDir(o.levelsDir)) {
        std::fprintf(stderr, "bubble-ark-bot: --levels-dir: \"%s\" is not a directory\n", o.levelsDir.c_str());
        return 2;
    }
    std::vector<Job> jobs;
    if (!buildJobs(o, jobs)) return 2;
    std::string parts = o.outDir + "/.parts-" + std::to_string(getpid());
    if (!makeDirs(o.outDir) || !makeDirs(parts)) {
        std::fprintf(stderr, "bubble-ark-bot: --out: cannot make \"%s\"\n", o.outDir.c_str());
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::setLogSink([](const std::string&) {});

    double t0 = wallSeconds();
    std::map<pid_t, size_t> running;
    std::vector<bool> crashed(jobs.size(), false);
    size_t next = 0, done = 0;
    auto reap = [&]() {
        int status = 0;
        pid_t pid = ::wait(&status);
        if (pid <= 0) return;
        auto it = running.find(pid);
        if (it == running.end()) return;
        size_t index = it->second;
        running.erase(it);
        ++done;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            crashed[index] = true;
            std::fprintf(stderr, "bubble-ark-bot: the worker for %s %d died\n", storyName(jobs[index].source.story),
                         jobs[index].source.level);
        } else if (!o.quiet) {
            std::printf("%s\n", progressLine(parseLevelsCsv(readAll(jobs[index].partPath)), jobs[index], done,
                                             jobs.size()).c_str());
            std::fflush(stdout);
        }
    };
    for (; next < jobs.size(); ++next) {
        Job& job = jobs[next];
        job.partPath = parts + "/" + storyName(job.source.story) + "_" + std::to_string(job.source.level) + ".csv";
        if (job.missing) {
            ++done;
            continue;
        }
        while (running.size() >= static_cast<size_t>(o.jobs)) reap();
        std::fflush(stdout);
        std::fflush(stderr);
        pid_t pid = ::fork();
        if (pid == 0) _exit(endWorker(runWorker(o, job)));
        if (pid < 0) {
            std::fprintf(stderr, "bubble-ark-bot: fork failed: %s\n", std::strerror(errno));
            crashed[next] = true;
            continue;
        }
        running[pid] = next;
    }
    while (!running.empty()) reap();
    double wall = wallSeconds() - t0;

    std::vector<RunResult> all;
    std::vector<RunResult> diagnostics;
    bool allRan = true;
    for (size_t i = 0; i < jobs.size(); ++i) {
        std::vector<RunResult> runs;
        if (jobs[i].missing) runs = placeholderRuns(o, jobs[i], "noLevel");
        else if (crashed[i]) runs = placeholderRuns(o, jobs[i], "crash"), allRan = false;
        else runs = parseLevelsCsv(readAll(jobs[i].partPath));
        std::remove(jobs[i].partPath.c_str());
        all.insert(all.end(), runs.begin(), runs.end());
    }
    ::rmdir(parts.c_str());

    double cpu = 0;
    int hits = 0, shots = 0;
    for (const RunResult& r : all) cpu += r.cpuSeconds, hits += r.forecastHits, shots += r.forecastShots;
    std::string summary = formatSummary(all);
    char speed[400];
    std::snprintf(speed, sizeof speed,
                  "\nSpeed: %zu level runs in %.1f s wall with %d jobs: %.2f level runs/s, %.3f s CPU per level run.\n"
                  "Forecast: %d of %d shots (%.1f%%) landed or cleared as forecast.\n",
                  all.size(), wall, o.jobs, wall > 0 ? all.size() / wall : 0.0, all.empty() ? 0.0 : cpu / all.size(),
                  hits, shots, shots ? 100.0 * hits / shots : 0.0);
    summary += speed;
    bool written = writeFileAtomic(o.outDir + "/levels.csv", formatLevelsCsv(all)) &&
                   writeFileAtomic(o.outDir + "/summary.txt", summary) &&
                   drawDifficultyPlot(all, o.outDir + "/difficulty.png");
    if (!o.quiet) std::printf("\n%s", summary.c_str());
    if (!written) return 1;
    return allRan ? 0 : 1;
}
