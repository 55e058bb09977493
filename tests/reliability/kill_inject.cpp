// Kills the real executable deterministically inside its saves: strace stops it
// with SIGKILL at the N-th rename, fsync, fdatasync, pwrite64 or write of a
// saved file, for every N that one uninterrupted run of the same scene makes.
// After each kill the game is started again on what the kill left, and every
// story's stars and lock, the coins and the seven props are read back: no file
// may be damaged (or set aside by the game as unreadable) and nothing the
// player had before the killed run may be gone.
//
// Each round is one day of one player and goes through every save path: the
// first start (database created, settings and the daily reward), the exit
// confirmation, a level decoded into the writable directory, a won level (its
// coins, both progress files, the obstacle setting), a prop used in play, and
// a story unlocked on story selection. Between rounds the player moves on by
// the uninterrupted run of each scene, so later rounds kill over a longer record.
//
//   kill_inject --exe BIN --assets DIR --fixture LEVEL.xml [--kills N] [--jobs J] [--work DIR]
//
// Exit code 0 when no kill damaged a file or lost progress, 1 otherwise, 2 on bad use.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "HarnessFiles.h"
#include "LevelCopyRecord.h"
#include "SelectionRules.h"
#include "tinyxml.h"

namespace {

struct Options {
    std::string exe, assets, fixture, work = "/tmp/ba-kill-inject";
    int kills = 1000, jobs = 4;
};

int sh(const std::string& cmd) { return std::system(cmd.c_str()); }

// ---- what the player has ------------------------------------------------------

struct State {
    std::vector<std::vector<int>> levels;  // per story, best stars of each open level
    std::vector<int> storyStars;           // field 5 of each story
    std::vector<bool> locked;              // field 4 of each story
    long long counters[8] = {-1, -1, -1, -1, -1, -1, -1, -1};  // coin and the seven props; -1: no database
    std::string error;                     // the first file found damaged
};

const char* const kCounterNames[8] = {"coin", "time", "recovery", "cleanup", "throught", "bomb", "chain", "cross"};

bool readLevels(const std::string& path, State& s) {
    TiXmlDocument doc;
    if (!doc.LoadFile(path.c_str()) || !doc.RootElement()) return false;
    s.levels.assign(6, {});
    for (TiXmlElement* story = doc.RootElement()->FirstChildElement(); story; story = story->NextSiblingElement()) {
        const char* id = story->Attribute("id");
        int n = id ? std::atoi(id) : 0;
        if (n < 1 || n > 6) return false;
        for (TiXmlElement* item = story->FirstChildElement(); item; item = item->NextSiblingElement())
            s.levels[n - 1].push_back(item->GetText() ? std::atoi(item->GetText()) : -1);
    }
    return true;
}

bool readStories(const std::string& path, State& s) {
    TiXmlDocument doc;
    if (!doc.LoadFile(path.c_str()) || !doc.RootElement()) return false;
    for (TiXmlElement* story = doc.RootElement()->FirstChildElement(); story; story = story->NextSiblingElement()) {
        std::vector<std::string> fields;
        for (TiXmlElement* f = story->FirstChildElement(); f; f = f->NextSiblingElement())
            fields.push_back(f->GetText() ? f->GetText() : "");
        if (fields.size() < 6) return false;
        s.locked.push_back(std::atoi(fields[3].c_str()) != 0);
        s.storyStars.push_back(std::atoi(fields[4].c_str()));
    }
    return s.locked.size() == 6;
}

bool readDatabase(const std::string& path, State& s) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    char** table = nullptr;
    int rows = 0, cols = 0;
    bool ok = sqlite3_get_table(db, "SELECT coin, time, recovery, cleanup, throught, bomb, chain, cross FROM T_UserData",
                                &table, &rows, &cols, nullptr) == SQLITE_OK &&
              rows == 1 && cols == 8;
    if (ok)
        for (int i = 0; i < 8; ++i) s.counters[i] = table[8 + i] ? std::atoll(table[8 + i]) : -1;
    sqlite3_free_table(table);
    char** check = nullptr;
    ok = ok && sqlite3_get_table(db, "PRAGMA integrity_check", &check, &rows, &cols, nullptr) == SQLITE_OK && rows == 1 &&
         std::strcmp(check[1], "ok") == 0;
    sqlite3_free_table(check);
    sqlite3_close(db);
    return ok;
}

// Files the game has set aside as unreadable ("<name>.broken-...").
std::string keptAside(const std::string& dir) {
    std::string found;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strstr(e->d_name, ".broken-")) found = e->d_name;
        closedir(d);
    }
    return found;
}

State readState(const std::string& dir) {
    State s;
    if (exists(dir + "/levelConfig.xml") && !readLevels(dir + "/levelConfig.xml", s)) s.error = "levelConfig.xml unreadable";
    if (s.error.empty() && exists(dir + "/storyConfig.xml") && !readStories(dir + "/storyConfig.xml", s))
        s.error = "storyConfig.xml unreadable";
    if (s.error.empty() && exists(dir + "/UserData.db") && !readDatabase(dir + "/UserData.db", s))
        s.error = "UserData.db damaged";
    std::string kept = keptAside(dir);
    if (s.error.empty() && !kept.empty()) s.error = "the game set " + kept + " aside";
    return s;
}

int levelOf(const State& s, size_t story, size_t level) {
    return story < s.levels.size() && level < s.levels[story].size() ? s.levels[story][level] : -1;
}

// Empty when `now` (read after the restart) keeps everything of `floor` (before
// the killed run). More than `after` (the uninterrupted run) is no loss: a daily
// reward whose date a kill kept from being stored is granted again.
std::string lost(const State& floor, const State& after, const State& now) {
    char text[200];
    for (size_t story = 0; story < 6; ++story) {
        size_t open = story < floor.levels.size() ? floor.levels[story].size() : 0;
        for (size_t level = 0; level < open; ++level) {
            if (levelOf(now, story, level) < levelOf(floor, story, level)) {
                std::snprintf(text, sizeof text, "story %zu level %zu: %d stars -> %d", story + 1, level + 1,
                              levelOf(floor, story, level), levelOf(now, story, level));
                return text;
            }
        }
        if (story < floor.locked.size() && !floor.locked[story] && (story >= now.locked.size() || now.locked[story])) {
            std::snprintf(text, sizeof text, "story %zu locked again", story + 1);
            return text;
        }
        // The restart makes every story's total the sum of its levels.
        if (story < now.levels.size() && story < now.storyStars.size()) {
            int sum = 0;
            for (int stars : now.levels[story]) sum += stars;
            if (sum != now.storyStars[story]) {
                std::snprintf(text, sizeof text, "story %zu total %d, its levels %d", story + 1, now.storyStars[story], sum);
                return text;
            }
        }
    }
    // No scene here buys anything, so coins never fall; a prop may be spent in
    // the run, so it never falls below what the run itself left.
    for (int i = 0; i < 8; ++i) {
        if (floor.counters[i] < 0) continue;
        long long least = std::min(floor.counters[i], after.counters[i]);
        if (now.counters[i] < least) {
            std::snprintf(text, sizeof text, "%s %lld, at least %lld", kCounterNames[i], now.counters[i], least);
            return text;
        }
    }
    return "";
}

// ---- runs ------------------------------------------------------------------------

struct Scene {
    const char* name;
    std::vector<std::string> args;  // after the common ones
    std::string input;              // the --input script
    int frames;
};

std::string taps(std::initializer_list<std::pair<int, std::pair<int, int>>> list) {
    std::ostringstream s;
    for (const auto& t : list)
        s << t.first << " down " << t.second.first << " " << t.second.second << "\n"
          << t.first + 1 << " up " << t.second.first << " " << t.second.second << "\n";
    return s.str();
}

// From the logo to the gameplay scene of Forest's `level`, as a player taps:
// the day's reward board closed, start, the first story, the level's button.
std::string toLevel(int level) {
    selection::SelPoint at = selection::levelButtonPosition(level - 1);
    return taps({{400, {460, 70}}, {440, {402, 521}}, {530, {270, 507}}, {620, {static_cast<int>(at.x), static_cast<int>(at.y)}}});
}

// Every save path, one scene each, for the player whose next level is `level`.
// Each scene starts on a day of its own, so the logo reads the database and the
// title hands out a reward every time.
std::vector<Scene> scenesFor(int level, bool storyTwoLocked) {
    std::vector<Scene> scenes;
    // Logo, title, the day's reward, then out through the exit confirmation.
    scenes.push_back({"exit", {}, taps({{400, {460, 70}}}) + "450 key back\n" + taps({{500, {331, 495}}}), 700});
    // A level of Desert, decoded from the assets on the way in.
    scenes.push_back({"decode", {"--scene", "game", "--story", "2", "--level", "1"}, "", 120});
    // A bomb prop taken from the bar (it sits at x 220 once play runs).
    scenes.push_back({"prop", {}, toLevel(level) + taps({{880, {220, 40}}}), 1000});
    // The one-shot board, shot straight up until it is won: its coins, both
    // progress files, the obstacle setting.
    std::string shots;
    for (int f = 900; f <= 1300; f += 100) shots += taps({{f, {270, 900}}});
    scenes.push_back({"win", {}, toLevel(level) + shots, 1700});
    // Story selection: swipe to Desert's page and tap it open.
    if (storyTwoLocked)
        scenes.push_back({"unlock", {},
                          taps({{400, {460, 70}}, {440, {402, 521}}}) +
                              "560 down 450 507\n564 move 300 507\n568 move 80 507\n569 up 80 507\n" +
                              taps({{680, {270, 507}}}),
                          800});
    return scenes;
}

struct Run {
    int status = 0;
    bool killed = false;
    std::string log;
};

// Runs argv with stdout and stderr into `logPath`; waits for it.
Run runCommand(const std::vector<std::string>& argv, const std::string& logPath) {
    Run r;
    pid_t pid = fork();
    if (pid == 0) {
        int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    waitpid(pid, &r.status, 0);
    r.log = readFile(logPath);
    return r;
}

std::vector<std::string> gameArgs(const Options& o, const std::string& data, const Scene& scene, long long clock,
                                  const std::string& input) {
    std::vector<std::string> a = {o.exe, "--headless", "--assets", o.assets, "--data-dir", data + "/", "--no-audio",
                                  "--frames", std::to_string(scene.frames), "--clock", std::to_string(clock)};
    if (!scene.input.empty()) {
        a.push_back("--input");
        a.push_back(input);
    }
    a.insert(a.end(), scene.args.begin(), scene.args.end());
    return a;
}

const char* const kSyscalls[] = {"rename", "fsync", "fdatasync", "pwrite64", "write"};

// The main thread's calls of each syscall in an uninterrupted run, and which of
// them (1-based, as strace counts for when=) touch the player's directory.
std::map<std::string, std::vector<int>> savePoints(const std::string& trace, const std::string& data) {
    std::map<std::string, std::vector<int>> points;
    std::map<std::string, int> seen;
    std::istringstream in(trace);
    std::string line, mainPid;
    while (std::getline(in, line)) {
        size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        std::string pid = line.substr(0, space);
        if (mainPid.empty()) mainPid = pid;
        if (pid != mainPid) continue;
        // strace pads the pid to a width of its own.
        std::string call = line.substr(line.find_first_not_of(' ', space));
        for (const char* name : kSyscalls) {
            std::string open = std::string(name) + "(";
            if (call.compare(0, open.size(), open) != 0) continue;
            int n = ++seen[name];
            // A write of the log is no save; the rest always belong to one.
            if ((std::strcmp(name, "write") == 0 || std::strcmp(name, "pwrite64") == 0) &&
                call.find("<" + data + "/") == std::string::npos)
                continue;
            points[name].push_back(n);
        }
    }
    return points;
}

std::vector<std::string> strace(const std::string& traceOut, const std::string& inject) {
    // No --seccomp-bpf: strace 6.1 then lets the injected calls through untouched.
    std::vector<std::string> a = {"strace", "-f", "-qq", "-y",
                                  "-e", "trace=rename,fsync,fdatasync,pwrite64,write"};
    if (!inject.empty()) {
        a.push_back("-e");
        a.push_back(inject);
    }
    a.push_back("-o");
    a.push_back(traceOut);
    return a;
}

bool copyDir(const std::string& from, const std::string& to) {
    return sh("rm -rf '" + to + "' && mkdir -p '" + to + "' && cp -a '" + from + "'/. '" + to + "'/") == 0;
}

// A fresh player: Forest's levels as the one-shot board, decoded where the game
// looks for them, each recorded as made from its shipped file.
bool freshPlayer(const Options& o, const std::string& data) {
    if (sh("rm -rf '" + data + "' && mkdir -p '" + data + "'") != 0) return false;
    std::string board = readFile(o.fixture);
    for (int level = 1; level <= 25; ++level) {
        std::string name = "Forest_" + std::to_string(level) + ".xml";
        std::string shipped = readFile(o.assets + "/LevelData/Forest/" + name);
        if (board.empty() || shipped.empty()) return false;
        if (!writeFile(data + "/" + name, board) || !writeFile(data + "/" + name + ".source", formatLevelCopyRecord(shipped)))
            return false;
    }
    return true;
}

struct Tally {
    int kills = 0, damaged = 0, lost = 0, runs = 0;
};

// One kill: the floor copied, the scene run until strace kills it, the game
// started again on what is left, the files read back.
struct Job {
    std::string scene, inject, dir;
    std::vector<std::string> argv, restart;
};

void reportJob(const Job& job, const State& floor, const State& after, Tally& tally) {
    std::string restartLog = readFile(job.dir + "/restart.log");
    State now = readState(job.dir + "/data");
    std::string why = now.error;
    if (why.empty() && restartLog.find("kept as") != std::string::npos) why = "the restart set a file aside";
    if (!why.empty()) {
        ++tally.damaged;
        std::fprintf(stderr, "%s %s: DAMAGED: %s (files in %s)\n", job.scene.c_str(), job.inject.c_str(), why.c_str(),
                     job.dir.c_str());
        return;
    }
    std::string gone = lost(floor, after, now);
    if (!gone.empty()) {
        ++tally.lost;
        std::fprintf(stderr, "%s %s: LOST: %s (files in %s)\n", job.scene.c_str(), job.inject.c_str(), gone.c_str(),
                     job.dir.c_str());
        return;
    }
    sh("rm -rf '" + job.dir + "'");
}

bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--exe") o.exe = v;
        else if (k == "--assets") o.assets = v;
        else if (k == "--fixture") o.fixture = v;
        else if (k == "--work") o.work = v;
        else if (k == "--kills") o.kills = std::atoi(v.c_str());
        else if (k == "--jobs") o.jobs = std::max(1, std::atoi(v.c_str()));
        else return false;
    }
    return (argc % 2) == 1 && !o.exe.empty() && !o.assets.empty() && !o.fixture.empty() && o.kills > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::fprintf(stderr, "usage: kill_inject --exe BIN --assets DIR --fixture LEVEL.xml [--kills N] [--jobs J] [--work DIR]\n");
        return 2;
    }
    // LeakSanitizer cannot work under ptrace: a sanitizer build of the game runs
    // its leak check in the other tests, not under strace.
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan && *asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0").c_str(), 1);
    const std::string floorDir = o.work + "/floor";
    if (sh("mkdir -p '" + o.work + "'") != 0 || !freshPlayer(o, floorDir)) {
        std::fprintf(stderr, "kill_inject: cannot prepare %s\n", o.work.c_str());
        return 2;
    }
    Tally tally;
    std::map<std::string, int> perScene;
    const long long firstDay = 1700000000LL;
    for (int day = 1; tally.kills < o.kills; ++day) {
        State floor = readState(floorDir);
        int next = floor.levels.empty() ? 1 : static_cast<int>(floor.levels[0].size());
        if (next > 25 || (next == 25 && levelOf(floor, 0, 24) > 0)) {
            if (!freshPlayer(o, floorDir)) return 2;
            continue;
        }
        bool storyTwoLocked = floor.locked.size() > 1 && floor.locked[1] && floor.storyStars[0] >= 30;
        int sceneDay = 0;
        for (const Scene& scene : scenesFor(std::max(1, next), storyTwoLocked)) {
            if (tally.kills >= o.kills) break;
            long long clock = firstDay + 86400LL * (8 * day + sceneDay++);
            // The uninterrupted run: what the scene saves, and where it calls what.
            const std::string ref = o.work + "/reference";
            if (!copyDir(floorDir, ref + "/data")) return 2;
            writeFile(ref + "/input.txt", scene.input);
            std::vector<std::string> argvRef = strace(ref + "/trace", "");
            std::vector<std::string> game = gameArgs(o, ref + "/data", scene, clock, ref + "/input.txt");
            argvRef.insert(argvRef.end(), game.begin(), game.end());
            Run r = runCommand(argvRef, ref + "/run.log");
            ++tally.runs;
            if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 0) {
                std::fprintf(stderr, "day %d %s: the uninterrupted run ended with status %d\n%s\n", day, scene.name,
                             r.status, r.log.c_str());
                return 1;
            }
            State after = readState(ref + "/data");
            if (!after.error.empty() || !lost(floor, after, after).empty()) {
                std::fprintf(stderr, "day %d %s: the uninterrupted run left %s\n", day, scene.name,
                             after.error.empty() ? lost(floor, after, after).c_str() : after.error.c_str());
                return 1;
            }
            std::vector<Job> jobs;
            for (const auto& kv : savePoints(readFile(ref + "/trace"), ref + "/data")) {
                for (int n : kv.second) {
                    Job job;
                    job.scene = std::string("day ") + std::to_string(day) + " " + scene.name;
                    job.inject = "inject=" + kv.first + ":signal=SIGKILL:when=" + std::to_string(n);
                    job.dir = o.work + "/kill-" + std::to_string(tally.kills + static_cast<int>(jobs.size()));
                    job.argv = strace("/dev/null", job.inject);
                    std::vector<std::string> g = gameArgs(o, job.dir + "/data", scene, clock, job.dir + "/input.txt");
                    job.argv.insert(job.argv.end(), g.begin(), g.end());
                    // The next start: the logo reads the database, the title the settings.
                    Scene again = {"restart", {}, "", 330};
                    job.restart = gameArgs(o, job.dir + "/data", again, clock + 3600, "");
                    jobs.push_back(job);
                }
            }
            // The kills of this scene, `jobs` at a time, each on its own copy.
            for (size_t first = 0; first < jobs.size(); first += static_cast<size_t>(o.jobs)) {
                std::vector<pid_t> pids;
                size_t last = std::min(jobs.size(), first + static_cast<size_t>(o.jobs));
                for (size_t i = first; i < last; ++i) {
                    const Job& job = jobs[i];
                    if (!copyDir(floorDir, job.dir + "/data")) return 2;
                    writeFile(job.dir + "/input.txt", scene.input);
                    pid_t pid = fork();
                    if (pid == 0) {
                        Run killed = runCommand(job.argv, job.dir + "/run.log");
                        // strace passes the tracee's death on as its own.
                        bool died = WIFSIGNALED(killed.status) || (WIFEXITED(killed.status) && WEXITSTATUS(killed.status) > 128);
                        Run again = runCommand(job.restart, job.dir + "/restart.log");
                        if (!WIFEXITED(again.status) || WEXITSTATUS(again.status) != 0) _exit(4);
                        _exit(died ? 0 : 3);
                    }
                    pids.push_back(pid);
                }
                for (size_t i = first; i < last; ++i) {
                    int status = 0;
                    waitpid(pids[i - first], &status, 0);
                    ++tally.runs;
                    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                    if (code == 4) {
                        ++tally.damaged;
                        std::fprintf(stderr, "%s %s: the restart failed (files in %s)\n", jobs[i].scene.c_str(),
                                     jobs[i].inject.c_str(), jobs[i].dir.c_str());
                        continue;
                    }
                    if (code == 0) {
                        ++tally.kills;
                        ++perScene[scene.name];
                    }
                    reportJob(jobs[i], floor, after, tally);
                }
            }
            // The player moves on as the uninterrupted run left things.
            if (!copyDir(ref + "/data", floorDir)) return 2;
        }
        std::fprintf(stderr, "... day %d: %d kills, %d damaged, %d lost\n", day, tally.kills, tally.damaged, tally.lost);
    }
    std::string scenes;
    for (const auto& kv : perScene) scenes += " " + kv.first + " " + std::to_string(kv.second);
    std::printf("kill inject: %d runs, %d deterministic kills in saves (%s ), %d damaged, %d lost\n", tally.runs,
                tally.kills, scenes.c_str(), tally.damaged, tally.lost);
    return tally.damaged == 0 && tally.lost == 0 ? 0 : 1;
}
