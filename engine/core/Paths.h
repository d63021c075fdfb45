#pragma once
// Where the player's data (stored state, caches, logs) and the installed assets live.
#include <string>

namespace engine {

class Paths {
public:
    // The data folder: --data-dir, else $XDG_DATA_HOME/tuneway, else ~/.local/share/tuneway. Created on first use.
    static std::string DataDir();
    static void SetDataDir(std::string dir);
    static std::string DefaultDataDir();
    // Creates the data folder when missing and checks that files can be made in it. Throws std::runtime_error
    // naming the folder and the cause when it can't be used.
    static void PrepareDataDir();
    // The folder of the installed assets (built-in songs, data assets, scenes, terms).
    static std::string AssetsDir();
    static void SetAssetsDir(std::string dir);
    // DataDir() + "/" + relative.
    static std::string InData(const std::string& relative);
    static std::string InAssets(const std::string& relative);
};

}  // namespace engine
