#include "meta/ads/AppOpenAdManagerBehaviour.h"

void AppOpenAdManagerBehaviour::StopTryShowAdOnceAdIsAvailable() {
    if (tryShowAdCoroutine) StopRoutine(tryShowAdCoroutine);
    tryShowAdCoroutine.reset();
}
