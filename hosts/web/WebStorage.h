// The browser's writable directory: "/data", kept in IndexedDB (web_runtime.js).
#pragma once

// The directory the game writes to once mounted.
const char* webDataDir();
// Mounts it and reads what earlier visits stored; onReady runs once that is done.
void mountWebStorage(void (*onReady)());
// Starts a sync when anything under the directory changed since the last one.
// Called after every entry from the browser, so a save is synced in its task.
void syncWebStorageIfDirty();
