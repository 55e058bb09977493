// Kills the real executable with SIGKILL while it saves, again and again, and
// checks after every kill that each saved file (settings, both progress files,
// the user database) is whole and readable and holds no less progress than the
// last save that finished.
//
// Every run is a new calendar day of one player: the logo loads the database,
// the title hands out the day's reward (settings and database written), and
// then either the player wins the newest open level of the first story (both
// progress files written, then the database and settings on the way to the
// background) or leaves through the exit confirmation (database written). Half
// of the kills come at a random moment of the run, half a few hundred
// microseconds after the log line that starts a save. Forest's 25 levels are
// replaced by a two-bubble board that one shot clears; after the 25th level the
// player starts over with a fresh directory.
//
//   kill_harness --exe BIN --assets DIR --fixture LEVEL.xml [--kills N] [--seed S] [--work DIR]
//
// Exit code 0 when no file was ever damaged or set back, 1 otherwise, 2 on bad use.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "HarnessFiles.h"
#include "LevelCopyRecord.h"
#include "SelectionRules.h"
#include "tinyxml.h"

namespace {

struct Options {
    std::string exe, assets, fixture, work = "/tmp/ba-kill-harness";
    int kills = 1000;
    unsigned seed = 1;
};

// ---- what a player's directory holds -----------------------------------------

// The progress that must never go back, read from the four files; `error` names
// the first file that is damaged.
struct Progress {
    std::vector<int> levelStars;  // story 1, level 1 first
    int storyStars = 0;           // story 1's total in storyConfig.xml
    long long coins = -1;         // T_UserData.coin; -1: no database yet
    int rewardDays = 0;           // the daily reward's count in the settings
    std::string error;
};

bool readLevelConfig(const std::string& path, Progress& p) {
    TiXmlDocument doc;
    if (!doc.LoadFile(path.c_str()) || !doc.RootElement()) return false;
    int stories = 0;
    for (TiXmlElement* s = doc.RootElement()->FirstChildElement(); s; s = s->NextSiblingElement()) {
        ++stories;
        const char* id = s->Attribute("id");
        if (!id) return false;
        if (std::strcmp(id, "1") != 0) continue;
        for (TiXmlElement* item = s->FirstChildElement(); item; item = item->NextSiblingElement()) {
            const char* text = item->GetText();
            if (!text) return false;
            p.levelStars.push_back(std::atoi(text));
        }
    }
    return stories == 6 && !p.levelStars.empty();
}

bool readStoryConfig(const std::string& path, Progress& p) {
    TiXmlDocument doc;
    if (!doc.LoadFile(path.c_str()) || !doc.RootElement()) return false;
    int stories = 0;
    for (TiXmlElement* s = doc.RootElement()->FirstChildElement(); s; s = s->NextSiblingElement()) {
        int fields = 0;
        for (TiXmlElement* f = s->FirstChildElement(); f; f = f->NextSiblingElement()) {
            ++fields;
            if (stories == 0 && fields == 5) p.storyStars = f->GetText() ? std::atoi(f->GetText()) : -1;
        }
        if (fields < 6) return false;
        ++stories;
    }
    return stories == 6;
}

// Opened for writing as the game opens it on its next start: a journal left by
// a save cut short is rolled back first.
bool readDatabase(const std::string& path, Progress& p) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    auto count = [&](const char* sql, std::vector<std::string>& out) {
        char** table = nullptr;
        int rows = 0, cols = 0;
        char* err = nullptr;
        if (sqlite3_get_table(db, sql, &table, &rows, &cols, &err) != SQLITE_OK) {
            sqlite3_free(err);
            return -1;
        }
        for (int i = 0; i < rows * cols; ++i) out.push_back(table[cols + i] ? table[cols + i] : "");
        sqlite3_free_table(table);
        return rows;
    };
    std::vector<std::string> check, user, equipment, tables;
    // A file the first run's open made but whose tables never came is still no
    // database: the next start creates them.
    if (count("SELECT name FROM sqlite_master WHERE type = 'table'", tables) == 0) {
        sqlite3_close(db);
        return true;
    }
    int checks = count("PRAGMA integrity_check", check);
    int users = count("SELECT coin FROM T_UserData", user);
    int equipments = count("SELECT id FROM T_EquipmentData", equipment);
    bool ok = checks == 1 && check[0] == "ok" && users == 1 && equipments == 1;
    if (ok) p.coins = std::atoll(user[0].c_str());
    else p.error = "UserData.db: integrity " + (check.empty() ? std::string("?") : check[0]) + ", " +
                   std::to_string(users) + " user rows, " + std::to_string(equipments) + " equipment rows";
    sqlite3_close(db);
    return ok;
}

// The settings store: <item key="..">value</item> elements; the reward count is
// the key "fgfdgffdgfdgfg" (0 when absent).
bool readSettings(const std::string& path, Progress& p) {
    TiXmlDocument doc;
    if (!doc.LoadFile(path.c_str()) || !doc.RootElement()) return false;
    for (TiXmlElement* e = doc.RootElement()->FirstChildElement("item"); e; e = e->NextSiblingElement("item")) {
        const char* key = e->Attribute("key");
        if (key && std::strcmp(key, "fgfdgffdgfdgfg") == 0) p.rewardDays = e->GetText() ? std::atoi(e->GetText()) : 0;
    }
    return true;
}

Progress readProgress(const std::string& dir) {
    Progress p;
    struct File {
        const char* name;
        bool (*read)(const std::string&, Progress&);
    };
    const File files[] = {{"levelConfig.xml", readLevelConfig},
                          {"storyConfig.xml", readStoryConfig},
                          {"UserData.db", readDatabase},
                          {"UserDefault.xml", readSettings}};
    for (const File& f : files) {
        std::string path = dir + "/" + f.name;
        // A file the game has not made yet is no damage (the first runs).
        if (!exists(path)) continue;
        if (!f.read(path, p) && p.error.empty()) p.error = std::string(f.name) + " is unreadable or incomplete";
    }
    return p;
}

// Empty when `now` holds at least the progress of `before`, else what went back.
std::string setBack(const Progress& before, const Progress& now) {
    char text[160];
    if (now.levelStars.size() < before.levelStars.size()) {
        std::snprintf(text, sizeof text, "open levels %zu -> %zu", before.levelStars.size(), now.levelStars.size());
        return text;
    }
    for (size_t i = 0; i < before.levelStars.size(); ++i)
        if (now.levelStars[i] < before.levelStars[i]) {
            std::snprintf(text, sizeof text, "level %zu stars %d -> %d", i + 1, before.levelStars[i], now.levelStars[i]);
            return text;
        }
    if (now.storyStars < before.storyStars) return "story stars " + std::to_string(before.storyStars) + " -> " + std::to_string(now.storyStars);
    if (now.coins < before.coins) return "coins " + std::to_string(before.coins) + " -> " + std::to_string(now.coins);
    if (now.rewardDays < before.rewardDays)
        return "reward days " + std::to_string(before.rewardDays) + " -> " + std::to_string(now.rewardDays);
    return "";
}

// ---- one run -------------------------------------------------------------------

// Scripted touches of one run; `level` 0 means leaving through the exit confirmation.
std::string runScript(int level) {
    std::ostringstream s;
    auto tap = [&](int frame, float x, float y) {
        s << frame << " down " << x << " " << y << "\n" << frame + 1 << " up " << x << " " << y << "\n";
    };
    tap(400, 460.f, 70.f);  // the reward board's back button (the title came at 300)
    if (level == 0) {
        s << "450 key back\n";
        tap(500, 331.f, 495.f);  // Yes: save and end
        return s.str();
    }
    tap(440, 402.f, 521.f);  // start
    tap(530, 270.f, 507.f);  // the first story
    selection::SelPoint at = selection::levelButtonPosition(level - 1);
    tap(620, at.x, at.y);
    for (int f = 900; f <= 1300; f += 100) tap(f, 270.f, 900.f);  // straight up into the pair
    return s.str();
}

struct RunResult {
    bool killed = false;
    int status = 0;
    double seconds = 0.0;
    std::string log;
};

// Runs the executable; with `killAt` >= 0 it is killed that many seconds after
// the start, with `killAfterLine` set it is killed `delayUs` after the first
// line (after the skip-th) containing it.
RunResult runOnce(const std::vector<std::string>& args, double killAt, const std::string& killAfterLine, int skip,
                  int delayUs) {
    RunResult r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::string pending;
    int seen = 0;
    bool open = true;
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    while (open) {
        struct pollfd pfd = {fds[0], POLLIN, 0};
        int wait = 20;
        if (killAt >= 0) wait = std::max(0, std::min(20, static_cast<int>((killAt - elapsed()) * 1000.0)));
        poll(&pfd, 1, wait);
        char buf[4096];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) {
            r.log.append(buf, static_cast<size_t>(n));
            pending.append(buf, static_cast<size_t>(n));
        }
        if (n == 0) open = false;
        if (!killAfterLine.empty()) {
            size_t nl;
            while ((nl = pending.find('\n')) != std::string::npos) {
                bool hit = pending.compare(0, nl, killAfterLine) == 0 || pending.substr(0, nl).find(killAfterLine) != std::string::npos;
                pending.erase(0, nl + 1);
                if (hit && seen++ == skip) {
                    if (delayUs > 0) usleep(static_cast<useconds_t>(delayUs));
                    kill(pid, SIGKILL);
                    r.killed = true;
                    open = false;
                    break;
                }
            }
        }
        if (open && killAt >= 0 && elapsed() >= killAt) {
            kill(pid, SIGKILL);
            r.killed = true;
            open = false;
        }
    }
    close(fds[0]);
    waitpid(pid, &r.status, 0);
    // A kill that came after the process had ended by itself is no kill.
    if (r.killed && !(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGKILL)) r.killed = false;
    r.seconds = elapsed();
    return r;
}

// The database's journal or a replacing write's side file ("<name>.tmp-XXXXXX").
bool hasPartialWrite(const std::string& dir) {
    if (exists(dir + "/UserData.db-journal")) return true;
    DIR* d = opendir(dir.c_str());
    if (!d) return false;
    bool found = false;
    while (dirent* e = readdir(d))
        if (std::strstr(e->d_name, ".tmp-")) found = true;
    closedir(d);
    return found;
}

bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--exe") o.exe = v;
        else if (k == "--assets") o.assets = v;
        else if (k == "--fixture") o.fixture = v;
        else if (k == "--work") o.work = v;
        else if (k == "--kills") o.kills = std::atoi(v.c_str());
        else if (k == "--seed") o.seed = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        else return false;
    }
    return (argc % 2) == 1 && !o.exe.empty() && !o.assets.empty() && !o.fixture.empty() && o.kills > 0;
}

// A fresh player: Forest's levels as the one-shot board, decoded where the game
// looks for them, each recorded as made from its shipped file.
bool freshPlayer(const Options& o, const std::string& data) {
    std::string cmd = "rm -rf '" + data + "' && mkdir -p '" + data + "'";
    if (std::system(cmd.c_str()) != 0) return false;
    std::string board = readFile(o.fixture);
    if (board.empty()) return false;
    for (int level = 1; level <= 25; ++level) {
        std::string name = "Forest_" + std::to_string(level) + ".xml";
        std::string shipped = readFile(o.assets + "/LevelData/Forest/" + name);
        if (shipped.empty()) return false;
        if (!writeFile(data + "/" + name, board) || !writeFile(data + "/" + name + ".source", formatLevelCopyRecord(shipped)))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: kill_harness --exe BIN --assets DIR --fixture LEVEL.xml [--kills N] [--seed S] [--work DIR]\n");
        return 2;
    }
    std::mt19937 rng(o.seed);
    const std::string data = o.work + "/data";
    if (std::system(("mkdir -p '" + o.work + "'").c_str()) != 0 || !freshPlayer(o, data)) {
        std::fprintf(stderr, "kill_harness: cannot prepare %s\n", data.c_str());
        return 2;
    }
    // Lines logged just before or inside a save: the database's open (its load,
    // the reward's save, the background's or the exit's save) and its updates;
    // the victory dialog, made right before the level result is written; the
    // resources' end and the logo's first frame, right before the title hands
    // out the reward and flushes the settings.
    const char* const triggers[] = {"database database path", "database update", "database save data",
                                    "enter m_dStarsNum", "LoadResources: done", "Logo: first frame"};
    const long long firstDay = 1700000000LL;  // a Tuesday at 22:13 UTC
    Progress floor = readProgress(data);
    int midWrite = 0;
    int kills = 0, damaged = 0, setBacks = 0, runs = 0, finished = 0, wins = 0, players = 1;
    double fullRun = 1.0;  // seconds an uninterrupted run takes, measured as it goes
    int day = 0;
    while (kills < o.kills) {
        ++runs;
        ++day;
        int open = static_cast<int>(floor.levelStars.size());
        bool done = open >= 25 && !floor.levelStars.empty() && floor.levelStars[24] > 0;
        if (done) {
            if (!freshPlayer(o, data)) return 2;
            floor = Progress();
            ++players;
            open = 1;
        }
        // Every fourth run leaves through the exit confirmation.
        int level = (rng() % 4 == 0) ? 0 : std::max(1, open);
        std::string script = o.work + "/input.txt";
        writeFile(script, runScript(level));
        std::vector<std::string> args = {o.exe, "--headless", "--assets", o.assets, "--data-dir", data + "/",
                                         "--input", script, "--frames", "1700", "--no-audio",
                                         "--clock", std::to_string(firstDay + 86400LL * day)};
        // Every eighth run goes uninterrupted: it measures the run's length and
        // shows the scenario still saves what it should.
        RunResult r;
        unsigned mode = rng() % 8;
        if (mode == 0) {
            r = runOnce(args, -1.0, "", 0, 0);
            fullRun = r.seconds;
            ++finished;
        } else if (mode < 4) {
            std::uniform_real_distribution<double> at(0.0, fullRun * 1.05);
            r = runOnce(args, at(rng), "", 0, 0);
        } else {
            const char* trigger = triggers[rng() % (sizeof triggers / sizeof *triggers)];
            r = runOnce(args, -1.0, trigger, static_cast<int>(rng() % 3), static_cast<int>(rng() % 1500));
        }
        if (r.killed) {
            ++kills;
            // A journal or a side file left behind: the kill came in the middle of a write.
            if (hasPartialWrite(data)) ++midWrite;
        }
        // The files as the kill left them (reading the database rolls its journal back).
        const std::string pre = o.work + "/as-left";
        if (std::system(("rm -rf '" + pre + "' && mkdir -p '" + pre + "' && cp '" + data + "'/*.xml '" + data +
                         "'/UserData.db* '" + pre + "'/ 2>/dev/null").c_str()) < 0)
            std::fprintf(stderr, "kill_harness: cannot keep the files of run %d\n", runs);
        Progress now = readProgress(data);
        std::string back = now.error.empty() ? setBack(floor, now) : "";
        if (!now.error.empty()) {
            ++damaged;
            std::string keep = o.work + "/damaged-" + std::to_string(runs);
            if (std::rename(pre.c_str(), keep.c_str()) != 0) keep = "(not kept)";
            std::fprintf(stderr, "run %d (%s): DAMAGED: %s; files kept in %s\n", runs, r.killed ? "killed" : "ended",
                         now.error.c_str(), keep.c_str());
        } else if (!back.empty()) {
            ++setBacks;
            std::fprintf(stderr, "run %d (%s): SET BACK: %s\n", runs, r.killed ? "killed" : "ended", back.c_str());
        }
        if (!r.killed) {
            if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 0) {
                std::fprintf(stderr, "run %d ended with status %d\n%s\n", runs, r.status, r.log.c_str());
                ++damaged;
            } else if (level > 0 && now.levelStars.size() >= static_cast<size_t>(level) && now.levelStars[level - 1] > 0) {
                ++wins;
            }
        }
        if (now.error.empty()) floor = now;
        if (runs % 100 == 0)
            std::fprintf(stderr, "... %d runs, %d kills, %d damaged, %d set back, %d wins seen, run %.2f s\n", runs, kills,
                         damaged, setBacks, wins, fullRun);
    }
    std::printf("kill harness: %d runs, %d kills (%d in the middle of a write), %d uninterrupted, %d players, "
                "%d wins saved by runs that ended, %d damaged files, %d set back\n",
                runs, kills, midWrite, finished, players, wins, damaged, setBacks);
    return damaged == 0 && setBacks == 0 && (wins > 0 || finished == 0) ? 0 : 1;
}
