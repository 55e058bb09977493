// What the engine is told about this application before any host starts it:
// the name of its writable directory, its log tag, its design size and its
// fallback fonts. The engine itself knows no application.
#pragma once

// Every host calls this once, first, before it touches the file utilities.
void applyAppIdentity();
