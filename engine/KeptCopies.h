// User data that cannot be read is kept, never replaced: the file is moved aside
// under a name no earlier kept copy has had, and the run remembers that it
// happened so that the game can tell the player once.
#pragma once
#include <string>

namespace engine {

// True when anything stands at `path` (a file, a directory, even a dangling
// link): a name that is taken must not be written over, whatever it is.
bool pathExists(const std::string& path);

// Moves `path` to "<path>.broken-<UTC date and time>" (with "-2", "-3" ... when
// that name is taken: an existing copy is never overwritten) and logs the
// reason. Returns the new path, or "" with a log line when the file could not be
// moved (it then stays where it is, and must not be written over).
std::string keepUnreadableFile(const std::string& path, const std::string& reason);

// How many files this process has kept aside, and whether the player was told.
int keptFileCount();
bool keptFilesTold();
void setKeptFilesTold();
// Forgets both (a new process; the engine's reset calls it).
void resetKeptFiles();

}  // namespace engine
