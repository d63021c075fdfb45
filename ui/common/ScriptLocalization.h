#pragma once
// Term accessors: each returns the translation of the term of the same name in the current language.
#include <string>

struct ScriptLocalization {
    static std::string PleaseConnectInternet();
    static std::string Claim();
    static std::string Confirm();
    static std::string NewItemUnlock();
    static std::string Easy();
    static std::string Normal();
    static std::string Hard();
    static std::string OK();

    struct Tutorial {
        static std::string Tutorial_Heart();
    };
};
