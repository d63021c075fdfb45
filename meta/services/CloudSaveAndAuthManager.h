#pragma once
// Sign-in for the cloud save and the cloud save itself. The player signs in with Apple, Google or Facebook;
// the provider's token goes to the account service, which signs the player in or, while an account is signed
// in, links the provider to that same account. The save file is a compressed snapshot of the stored state
// under the account's folder of the cloud file store; a downloaded one is checked, applied and the game starts
// again from its first scene. The services answer on worker threads; everything that touches state, pages or
// listeners runs on the main thread through the dispatcher.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/Utility/SceneSingleton.h"
#include "platform/auth/AccountService.h"
#include "platform/auth/IdentityProvider.h"
#include "platform/cloud/CloudStorage.h"

enum class Provider : int { None = 0, Apple = 1, Google = 2, Facebook = 4 };
constexpr Provider operator|(Provider a, Provider b) { return static_cast<Provider>(static_cast<int>(a) | static_cast<int>(b)); }
constexpr bool HasProvider(Provider flags, Provider one) { return (static_cast<int>(flags) & static_cast<int>(one)) != 0; }

enum class UploadResult { Success = 0, Faild = 1, ColdDown = 2 };

class CloudSaveAndAuthManager : public ZelkorGames::SceneSingleton<CloudSaveAndAuthManager> {
public:
    using User = platform::auth::AccountUser;

    // The outside services; Init makes the local ones when none were given (see DefaultServices).
    struct Services {
        std::shared_ptr<platform::auth::AccountService> auth;
        std::shared_ptr<platform::auth::IdentityProvider> apple, google, facebook;
        std::shared_ptr<platform::cloud::CloudStorage> storage;
        // The thread the local account stand-ins answer on.
        std::shared_ptr<platform::auth::WorkerQueue> worker;
    };
    // Installs the services for the next Init (app or tests).
    static void SetServices(Services services);
    // The local stand-ins: accounts and save files in `cloudFolder` (the server's side, which outlives the data
    // folder), the signed-in account in the data folder's "account_session.json". A "cloud_save.json" in the data
    // folder puts the save files on an HTTP store instead (see HttpCloudStorage::FromSettingsFile), whose
    // requests carry the account's session token.
    static Services DefaultServices(const std::string& cloudFolder, const std::string& dataFolder);
    // Beside the data folder: "<data folder>-cloud".
    static std::string DefaultCloudFolder(const std::string& dataFolder);

    static constexpr const char* SaveFileName = "data.zelk";
    static constexpr const char* HttpStoreSettingsFile = "cloud_save.json";
    static constexpr const char* FCM_TokenKey = "FCM_Token";
    static constexpr const char* LastDownloadTimeKey = "LastDownloadTime";
    static constexpr std::int64_t uploadCdTime = 1800;
    static constexpr std::int64_t eachDownloadMinInterval = 86400;
    static constexpr std::int64_t maxAllowedSize = 268435456;
    static inline const std::vector<std::string> FacebookReadPermissions = {"gaming_profile", "gaming_user_picture",
                                                                            "email"};

    ~CloudSaveAndAuthManager() override;

    // ---- sign-in ----
    std::optional<User> firebaseUser;
    bool isInit = false;
    bool disalbeStoreHintThisTime = false;
    bool disalbeSettingHintThisTime = false;
    Provider _currentAuthProvider = Provider::None;
    // The user, or null; whenever a sign-in attempt ends and whenever the signed-in user changes.
    engine::Event<const User*> OnLoginProgressFinish;
    // After every upload or download result.
    engine::Event<> OnRefreshView;

    void Init();
    void Facebook_SignIn();
    void Google_SignIn();
    void Apple_SignIn();
    void Facebook_SignInToFirebase(const std::string& accessToken);
    void Google_SignInToFirebase(const std::string& idToken, const std::string& accessToken);
    void Apple_SignInToFirebase(const std::string& identityToken, const std::string& rawNonce);
    void SignOut();
    void ResetLogin();
    Provider CurrentAuthProvider();
    bool IsStorageAvaliable() const { return firebaseUser.has_value(); }
    bool showStoreHint() const { return !firebaseUser && !disalbeStoreHintThisTime; }
    bool showSettingHint() const { return !firebaseUser && !disalbeSettingHintThisTime; }
    void SetStoreHintDisable() { disalbeStoreHintThisTime = true; }
    void SetSettingHintDisable() { disalbeSettingHintThisTime = true; }

    // ---- cloud save ----
    // The last known metadata of the save file; its update time counts as the last upload.
    static inline std::optional<platform::cloud::ObjectMetadata> cachedMetadata;
    bool forceCanDownload = false;
    // After every metadata fetch that found a user signed in.
    engine::Event<> OnMetadataUpdate;
    // The push-messaging token, uploaded beside the save. Kept in memory only (the messaging service hands
    // it over again at every start), never in a stored file or the log.
    std::string FCM_Token;

    void GetStorageMetadata(std::function<void(const platform::cloud::ObjectMetadata*)> callback);
    void Upload(std::function<void(UploadResult, const std::string&)> callback);
    void Download(std::function<void(bool)> callback);
    bool CheckCanDownload() const;
    // "LastDownloadTime" of the cached metadata as a global time stamp, when it holds a whole number.
    static std::optional<std::int32_t> LastDownloadTime();
    // Checks and applies a downloaded save; false (and nothing changed) for bytes that are not a snapshot.
    bool DownloadComplete(const std::vector<std::uint8_t>& bytes);
    // The save-file and token-file paths of the signed-in user; none while nobody is signed in or the id
    // can't name a folder.
    std::optional<std::string> storage_ref();
    std::optional<std::string> storege_token_ref();

    static std::string SaveFilePath(const std::string& userId);
    // The cool-down's time-left text of a number of seconds, with the localised unit words.
    static std::string TimeLeftText(std::int64_t seconds);

    // Starts the game again from its first scene after a download; by default loads "Splash".
    std::function<void()> reboot;

    void OnDestroy() override;
    // Stores that answer through Poll (the HTTP store) get it once per frame here.
    void Update() override;

private:
    void OnMain(std::function<void(CloudSaveAndAuthManager&)> action);
    bool Ready(bool facebook);
    void AuthStateChanged();
    void CredentialToFirebase(const std::string& providerId, const std::string& token);
    void ApplyAndFinish(std::vector<std::uint8_t> bytes, std::function<void(bool)> callback);

    Services services_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::optional<std::string> _storage_ref, _storege_token_ref;
    static inline Services pending_;
};
