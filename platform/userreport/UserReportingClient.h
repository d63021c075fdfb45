#pragma once
// Stand-in for the user-report service's client: screenshots of the renderer's last frame, reports with the
// device's data, and sending. By default there is no report server: a sent report is written to
// "user_reports/<report id>/" in the data folder (the report as "report.json", the screenshots and the
// thumbnail as PNG files, the attachments by their file names), and web posts to the service are recorded and
// answered as failed. With a report endpoint set ("user_reporting.json" in the data folder: {"endpoint":
// "https://host/path"}), reports are posted there as JSON instead, and kept in the folder when a post fails.
// Answers come in the client's per-frame update step, on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class WebClient;
}

namespace platform::userreport {

struct UserReportNamedValue {
    std::string name;
    std::string value;
};

struct UserReportAttachment {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string data;  // the bytes
};

struct UserReportScreenshot {
    int width = 0;
    int height = 0;
    std::string dataBase64;  // PNG
};

struct UserReport {
    std::string identifier;
    std::string projectIdentifier;
    std::string summary;
    std::vector<UserReportNamedValue> dimensions;
    std::vector<UserReportNamedValue> fields;
    std::vector<UserReportNamedValue> deviceMetadata;
    std::vector<UserReportAttachment> attachments;
    std::vector<UserReportScreenshot> screenshots;
    UserReportScreenshot thumbnail;

    nlohmann::json ToJson() const;
    // ToJson with the attachments' bytes, the screenshots and the thumbnail as base64 ("dataBase64").
    nlohmann::json ToJsonWithData() const;
};

struct UserReportingClientConfiguration {
    int maximumScreenshots = 10;
};

// Where reports go and what is posted; the default one writes to the data folder.
class IUserReportingPlatform {
public:
    virtual ~IUserReportingPlatform() = default;
    virtual void Post(const std::string& endpoint, const std::string& contentType, const std::string& body,
                      std::function<void(float upload, float download)> progress,
                      std::function<void(bool success, const std::string& answer)> done) = 0;
    virtual void SendUserReport(const UserReport& report, std::function<void(float upload, float download)> progress,
                                std::function<void(bool success)> done) = 0;
    // Runs the answers that have arrived; the client's update step calls it, on the main thread.
    virtual void Update() {}
};

class FolderUserReportingPlatform : public IUserReportingPlatform {
public:
    // An empty folder means "user_reports" in the data folder.
    explicit FolderUserReportingPlatform(std::string folder = "") : folder_(std::move(folder)) {}
    void Post(const std::string& endpoint, const std::string& contentType, const std::string& body,
              std::function<void(float, float)> progress, std::function<void(bool, const std::string&)> done) override;
    void SendUserReport(const UserReport& report, std::function<void(float, float)> progress,
                        std::function<void(bool)> done) override;
    std::string Folder() const;

    // Web posts asked for (the endpoint of each).
    std::vector<std::string> posts;

private:
    std::string folder_;
};

// Posts each report to the endpoint as JSON (ToJsonWithData) from a web worker; a report whose post fails
// (no answer, or a status of 400 or above) is written into the folder as the folder platform does, and
// reported as not sent. Web posts to the service go to the endpoint's own scheme, host and port.
class HttpUserReportingPlatform : public IUserReportingPlatform {
public:
    explicit HttpUserReportingPlatform(std::string endpoint, std::string folder = "");
    ~HttpUserReportingPlatform() override;
    void Post(const std::string& endpoint, const std::string& contentType, const std::string& body,
              std::function<void(float, float)> progress, std::function<void(bool, const std::string&)> done) override;
    void SendUserReport(const UserReport& report, std::function<void(float, float)> progress,
                        std::function<void(bool)> done) override;
    void Update() override;

    const std::string& endpoint() const { return endpoint_; }
    FolderUserReportingPlatform& folder() { return folder_; }
    std::size_t pendingCount() const;

private:
    std::string endpoint_;
    FolderUserReportingPlatform folder_;
    std::unique_ptr<engine::WebClient> client_;
};

class UserReportingClient {
public:
    // RGBA8 pixels of the last frame, top row first; false when there is no frame.
    using FrameSource = std::function<bool(int& width, int& height, std::vector<std::uint8_t>& rgba)>;

    UserReportingClient(std::unique_ptr<IUserReportingPlatform> platform, UserReportingClientConfiguration configuration);

    std::string ProjectIdentifier() const;
    IUserReportingPlatform& Platform() { return *platform_; }

    // The last frame scaled down (aspect kept) to fit the size; the client keeps it for the next report.
    void TakeScreenshot(int maximumWidth, int maximumHeight, std::function<void(const UserReportScreenshot&)> callback);
    // A new report with the device's data, the screenshots taken since the last one (at most the configured
    // number, oldest dropped) and the smallest of them as its thumbnail.
    void CreateUserReport(std::function<void(std::shared_ptr<UserReport>)> callback);
    void SendUserReport(std::shared_ptr<UserReport> report, std::function<void(float upload, float download)> progress,
                        std::function<void(bool success, std::shared_ptr<UserReport>)> done);

    // What a report says of the device (by default: "Platform" "Linux", "Version" the game's version).
    std::vector<UserReportNamedValue> deviceMetadata;

    bool IsSelfReporting = false;
    bool SendEventsToAnalytics = false;

    // Runs the answers that are due; once per frame.
    void Update();

private:
    std::unique_ptr<IUserReportingPlatform> platform_;
    UserReportingClientConfiguration configuration_;
    std::vector<UserReportScreenshot> screenshots_;
    std::vector<std::function<void()>> due_;
};

// The client of this run and its settings.
class UserReporting {
public:
    // Without a platform: DefaultPlatform().
    static void Configure(std::unique_ptr<IUserReportingPlatform> platform = nullptr,
                          UserReportingClientConfiguration configuration = {});
    // The endpoint platform when the data folder's "user_reporting.json" names an http or https endpoint,
    // else the folder platform.
    static std::unique_ptr<IUserReportingPlatform> DefaultPlatform();
    static constexpr const char* kSettingsFile = "user_reporting.json";
    // Null until configured.
    static UserReportingClient* CurrentClient();
    static void Reset();

    // The renderer installs its last frame; without one screenshots are not taken.
    static void SetFrameSource(UserReportingClient::FrameSource source);
    static const UserReportingClient::FrameSource& frameSource();

    // The report service's project; empty when none is set.
    static inline std::string projectIdentifier;

    // An id of 32 hexadecimal digits.
    static std::string GenerateIdentifier();
};

}  // namespace platform::userreport
