#pragma once
// The play reaches the settings, the ad pacing, the tutorial, the GIF recorder, the economy and the screens
// through hooks, since those live in the layers above it. The start-up installs them once; they look their
// services up at each call.
void InstallPlayServiceHooks();
