#pragma once
// Registers the screens' components (and the framework's and platform's components their templates use) with
// the type registry, so that UI templates can name them. Safe to call any number of times.
void RegisterScreenReflection();
