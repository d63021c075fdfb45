#pragma once
// The screen component of a unique page element, found through the page controller's injection table; none
// (without a log line) when there is no controller or no such screen.
#include <typeindex>

#include "viewsystem/ViewController.h"

struct UiScreens {
    template <class T>
    static T* Find() {
        auto* views = ZelkorGames::ViewSystem::ViewController::Instance.get();
        if (!views) return nullptr;
        auto it = views->InjectionDictionary.find(std::type_index(typeid(T)));
        if (it == views->InjectionDictionary.end()) return nullptr;
        return dynamic_cast<T*>(it->second.get());
    }
};
