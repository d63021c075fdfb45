#pragma once
// The game layer reaches the economy, the ads, analytics and the screens through hooks, since those live in
// the layers above it. The start-up installs them once; they look their services up at each call.
void InstallGameServiceHooks();
