#pragma once
// Registers the data assets and scene components of the services and screens by name, so that asset files
// and scene descriptions can name them.
void RegisterServiceAndScreenTypes();
