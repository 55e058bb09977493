// The one word the player gets when saved data could not be read and was kept
// aside (progress, settings or the user database): a small line on the title
// screen, shown once per run.
#pragma once

namespace engine {
class Node;
}

// The tag of the line on its parent.
constexpr int kTagKeptFilesNote = 77;

// Adds the line to `title` when a file was set aside in this run and the player
// has not been told yet; true when it did.
bool addKeptFilesNote(engine::Node* title);
