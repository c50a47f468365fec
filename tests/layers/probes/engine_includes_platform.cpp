// An engine file reaching into a backend.
#include "platform/store/SqliteSettingsStore.hpp"
