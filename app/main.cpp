#include "engine/core/Log.h"
int main() { engine::Log::Info("tuneway"); return 0; }
