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
#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "BotOptions.h"
#include "BotReport.h"
#include "Campaign.h"
#include "LevelPlay.h"
#include "StoryNames.h"
#include "engine/Log.h"
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// One level and the worker process that plays it. buildJobs fills in the source and main the path
// of the CSV through which the worker hands its runs back. The list is complete before the first
// fork, so parent and child find the same job at the same index.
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

// Works like mkdir -p, one component at a time: "/a//b" makes "/a/" and then "/a/b/", the empty
// part being skipped. An empty path makes nothing and returns false through the closing isDir.
bool makeDirs(const std::string& path) {
    std::string acc;
    std::stringstream ss(path);
    std::string part;
    if (!path.empty() && path[0] == '/') acc = "/";
    while (std::getline(ss, part, '/')) {
        if (part.empty()) continue;
        acc += part + "/";
        // EEXIST also comes back when a plain file has that name, so it proves no directory. A
        // file in the middle makes the next mkdir fail, and one at the end is caught by isDir
        // below.
        if (::mkdir(acc.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return isDir(path);
}

// A file that cannot be opened reads as an empty string, the same as an empty file; callers get no
// other sign of it.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The monotonic clock does not jump when the system time is set. Its zero point is arbitrary, so
// only the difference of two calls means anything.
double wallSeconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// A compiled level in --levels-dir: DIR/Story/Story_n.xml, DIR/LevelData/Story/…
// or DIR/Story_n.xml.
std::string findLevelFile(const std::string& dir, int story, int level) {
    // The candidates are tried in the order of the list below and the first regular file wins; an
    // empty string means that none of them exists.
    std::string name = std::string(storyName(story)) + "_" + std::to_string(level) + ".xml";
    for (const std::string& p : {dir + "/" + storyName(story) + "/" + name,
                                 dir + "/LevelData/" + storyName(story) + "/" + name, dir + "/" + name})
        if (isFile(p)) return p;
    return std::string();
}

// Makes one job per chosen story and level, where 0 in the options stands for all of them. A level
// that is there but unreadable stays in the list as missing, so that the report still shows it;
// false comes back only when the list ends up empty.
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
                // A levels directory may hold just some of the levels, so one without a file is
                // left out quietly. Among the shipped levels an absent file is reported and kept
                // as a missing job instead.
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
    // Uses the same loops as runWorker, so a lost level counts as many runs as a played one: two
    // settings and five seeds give ten. Fields not set here keep the defaults of RunResult.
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
    // The runs are held in memory and written in one go at the end. A worker that dies at its last
    // seed therefore leaves none of them, and the parent puts placeholders for the whole level.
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
    // When it finds a leak this call normally ends the process itself with a failure status, so
    // the return below is not reached.
    __lsan_do_leak_check();
#endif
    return status;
}

// Sums up one level's runs for the console. Wins are counted per setting and three-star runs for
// the strong one alone, while the CPU time is averaged over the runs of all settings together.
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

// Runs `count` tasks in worker processes, up to `jobs` at a time; a task whose
// work() returns -1 has nothing to do and ends as done. crashed[i] is set for a worker that died
// or failed; done(i, ok) runs in the parent as each one ends.
template <class Work, class Done>
void runPool(size_t count, int jobs, std::vector<bool>& crashed, Work work, Done done) {
    // work runs in the forked child, so whatever it changes in memory is lost to the parent;
    // results have to travel through files and the exit status. done runs in the parent, one call
    // at a time and in the order the workers end, so it may update counters without a lock.
    crashed.assign(count, false);
    std::map<pid_t, size_t> running;
    // Blocks until some child ends and handles that one. When wait is interrupted or returns a
    // process not listed in running, nothing changes and the loops below call it again.
    auto reap = [&]() {
        int status = 0;
        pid_t pid = ::wait(&status);
        if (pid <= 0) return;
        auto it = running.find(pid);
        if (it == running.end()) return;
        size_t index = it->second;
        running.erase(it);
        // The exit status means something only after a normal exit, so WIFEXITED is asked first; a
        // worker killed by a signal counts as failed.
        bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        crashed[index] = !ok;
        done(index, ok);
    };
    for (size_t next = 0; next < count; ++next) {
        while (running.size() >= static_cast<size_t>(jobs)) reap();
        // The child gets a copy of the text still waiting in the stdio buffers. Flushing before
        // the fork keeps that text from appearing twice if the child flushes its copy.
        std::fflush(stdout);
        std::fflush(stderr);
        pid_t pid = ::fork();
        if (pid == 0) {
            int status = work(next);
            // A task with nothing to do exits with 0 and reaches done with ok set, so done has to
            // tell such a task apart by itself.
            _exit(status < 0 ? 0 : endWorker(status));
        }
        if (pid < 0) {
            std::fprintf(stderr, "bubble-ark-bot: fork failed: %s\n", std::strerror(errno));
            // No child exists for this task, so done is not called for it; the crashed flag is its
            // only trace.
            crashed[next] = true;
            continue;
        }
        // A child that has already ended by now is not missed: it stays waitable until reap
        // collects it.
        running[pid] = next;
    }
    while (!running.empty()) reap();
}

// The campaign: one worker per seed, each a whole campaign in one process.
int runCampaigns(const BotOptions& o, const std::string& parts) {
    CampaignOptions c;
    c.assetsDir = o.assetsDir;
    c.setting = SETTING_PLAYER;
    int chosen = 0;
    // The campaign plays a single setting. If exactly one is switched on, that one is taken; with
    // all three on, chosen is 3 and the player model set above stays.
    for (int s = 0; s < SETTING_COUNT; ++s) chosen += o.plays(s);
    if (chosen == 1)
        for (int s = 0; s < SETTING_COUNT; ++s)
            if (o.plays(s)) c.setting = static_cast<BotSetting>(s);
    c.clock = o.clock;
    c.attemptsPerDay = o.perDay;
    c.retries = o.retries;
    c.attemptBudget = o.budget;
    double t0 = wallSeconds();
    std::vector<bool> crashed;
    // Parent and child work out the same file name from the task index, so no name has to be
    // passed between them.
    auto partOf = [&](size_t i) { return parts + "/campaign_" + std::to_string(i) + ".txt"; };
    size_t done = 0;
    std::vector<CampaignResult> results(static_cast<size_t>(o.seeds));
    runPool(results.size(), o.jobs, crashed,
            [&](size_t i) {
                CampaignOptions mine = c;
                mine.seed = o.seedBase + static_cast<int>(i);
                return writeFileAtomic(partOf(i), formatCampaignRecord(runCampaign(mine))) ? 0 : 1;
            },
            [&](size_t i, bool ok) {
                ++done;
                results[i] = parseCampaignRecord(readAll(partOf(i)));
                // The seed comes from the index and not from the record, so a worker that left no
                // record still gets a row under its own seed.
                results[i].seed = o.seedBase + static_cast<int>(i);
                if (!ok) results[i].stuck = "the worker died";
                std::remove(partOf(i).c_str());
                if (!o.quiet) {
                    std::printf("[%zu/%zu] seed %d: %d attempts, %s\n", done, results.size(), results[i].seed,
                                results[i].attempts, results[i].finished ? "won Volcano 25" : results[i].stuck.c_str());
                    std::fflush(stdout);
                }
            });
    ::rmdir(parts.c_str());
    std::string summary = formatCampaignSummary(results, c);
    char speed[160];
    std::snprintf(speed, sizeof speed, "\nSpeed: %zu campaigns in %.1f s wall with %d jobs.\n", results.size(),
                  wallSeconds() - t0, o.jobs);
    summary += speed;
    // The summary is written only if the CSV was; either failure turns the exit status to 1,
    // though the summary is still printed.
    bool written = writeFileAtomic(o.outDir + "/campaign.csv", formatCampaignCsv(results)) &&
                   writeFileAtomic(o.outDir + "/campaign.txt", summary);
    if (!o.quiet) std::printf("\n%s", summary.c_str());
    bool allRan = std::none_of(crashed.begin(), crashed.end(), [](bool b) { return b; });
    return written && allRan ? 0 : 1;
}

}  // namespace

// Checks the options and folders, then plays either whole campaigns or single levels through
// runPool and gathers the part files into the reports. The status is 2 for bad options, folders or
// an empty level choice, and 1 when a report could not be written or a worker failed. A level
// marked missing does not by itself change the status.
int main(int argc, char** argv) {
    BotOptions o;
    int parsed = parseBotOptions(argc, argv, o);
    if (parsed == 1) return 0;
    if (parsed == 2) return 2;
    if (o.assetsDir.empty()) o.assetsDir = BA_DEFAULT_ASSETS;
    const char* bare = std::getenv("BA_BOT_NO_PROPS");
    // Only the first character counts: "1" and "10" switch the props off, "0" and "true" do not.
    // The assignment replaces whatever noProps held before.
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
    // Comes before the output folders are made, so a choice without any level leaves no new folder
    // behind.
    if (!buildJobs(o, jobs)) return 2;
    // The process id in the name keeps the part files of two bots apart when they run at once with
    // the same output folder.
    std::string parts = o.outDir + "/.parts-" + std::to_string(getpid());
    if (!makeDirs(o.outDir) || !makeDirs(parts)) {
        std::fprintf(stderr, "bubble-ark-bot: --out: cannot make \"%s\"\n", o.outDir.c_str());
        return 2;
    }
    // The last argument 0 keeps a driver the user has already set. Both variables have to be in
    // place before the forks, since the workers inherit the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::setLogSink([](const std::string&) {});
    if (o.campaign) return runCampaigns(o, parts);

    double t0 = wallSeconds();
    std::vector<bool> crashed;
    // The paths must be set before runPool: each child works on the copy of jobs it got at its
    // fork and would not see a later change.
    for (Job& job : jobs)
        job.partPath = parts + "/" + storyName(job.source.story) + "_" + std::to_string(job.source.level) + ".csv";
    size_t done = 0;
    runPool(jobs.size(), o.jobs, crashed,
            [&](size_t i) { return jobs[i].missing ? -1 : runWorker(o, jobs[i]); },
            [&](size_t i, bool ok) {
                ++done;
                if (!ok) {
                    std::fprintf(stderr, "bubble-ark-bot: the worker for %s %d died\n", storyName(jobs[i].source.story),
                                 jobs[i].source.level);
                } else if (!o.quiet && !jobs[i].missing) {
                    // The part file is read here just for the progress line and stays on disk; the
                    // loop after the pool reads it again and removes it.
                    std::printf("%s\n", progressLine(parseLevelsCsv(readAll(jobs[i].partPath)), jobs[i], done,
                                                     jobs.size()).c_str());
                    std::fflush(stdout);
                }
            });
    double wall = wallSeconds() - t0;

    std::vector<RunResult> all;
    std::vector<RunResult> diagnostics;
    bool allRan = true;
    // Goes through the jobs in list order, not in the order the workers ended, so the order of the
    // runs does not depend on timing. missing is tested first because such a job exits as ok
    // without writing a part file.
    for (size_t i = 0; i < jobs.size(); ++i) {
        std::vector<RunResult> runs;
        if (jobs[i].missing) runs = placeholderRuns(o, jobs[i], "noLevel");
        else if (crashed[i]) runs = placeholderRuns(o, jobs[i], "crash"), allRan = false;
        else runs = parseLevelsCsv(readAll(jobs[i].partPath));
        // Also done for a failed worker, which may have written its part before it ended with an
        // error; a file left behind would make the rmdir below fail.
        std::remove(jobs[i].partPath.c_str());
        all.insert(all.end(), runs.begin(), runs.end());
    }
    ::rmdir(parts.c_str());

    double cpu = 0;
    int hits = 0, shots = 0;
    // Hits and shots are pooled over all runs, so long runs weigh more: 45 of 50 and 10 of 50 give
    // 55 of 100, printed as 55.0%.
    for (const RunResult& r : all) cpu += r.cpuSeconds, hits += r.forecastHits, shots += r.forecastShots;
    std::string summary = formatSummary(all);
    char speed[400];
    std::snprintf(speed, sizeof speed,
                  "\nSpeed: %zu level runs in %.1f s wall with %d jobs: %.2f level runs/s, %.3f s CPU per level run.\n"
                  "Forecast: %d of %d shots (%.1f%%) landed or cleared as forecast.\n",
                  all.size(), wall, o.jobs, wall > 0 ? all.size() / wall : 0.0, all.empty() ? 0.0 : cpu / all.size(),
                  hits, shots, shots ? 100.0 * hits / shots : 0.0);
    summary += speed;
    // Written in this order and stopped at the first failure, so a CSV that cannot be written
    // means no summary file and no plot either.
    bool written = writeFileAtomic(o.outDir + "/levels.csv", formatLevelsCsv(all)) &&
                   writeFileAtomic(o.outDir + "/summary.txt", summary) &&
                   drawDifficultyPlot(all, o.outDir + "/difficulty.png");
    if (!o.quiet) std::printf("\n%s", summary.c_str());
    if (!written) return 1;
    return allRan ? 0 : 1;
}
