// One call that puts every piece of engine state back to its state at load:
// tests and hosts use it instead of purging singletons one by one.
#pragma once

namespace engine {

void resetEngine();

}  // namespace engine
