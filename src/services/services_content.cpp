// Strict reading of the services' settings and addresses.
#include "services/services_content.h"

#include <cctype>
#include <functional>
#include <optional>

#include "content/content_fields.h"
#include "content/content_file.h"

using engine::Json;

namespace {

// Loads the services' settings from a JSON file and refuses the whole file at the first field that
// lacks its expected form. LoadServicesContent goes through "ads" and then "analytics", passing
// each text field through Checked with a form predicate, and collects the values in a local struct
// that reaches the caller only when everything has passed. The fixed-layout predicates rest on
// AllOf, which tests the characters from `from` up to but not including `to`. A range past the end
// of the text fails, and an empty range passes. The cast to unsigned char is needed because the
// <cctype> functions are undefined for negative values.
bool AllOf(const std::string& text, std::size_t from, std::size_t to, int (*is)(int)) {
    if (to > text.size()) return false;
    for (std::size_t i = from; i < to; ++i) {
        if (!is(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}
// Takes and returns int as isdigit does, so that it can be handed to AllOf as its `is` test.
int IsUpperHex(int c) { return std::isdigit(c) || (c >= 'A' && c <= 'F'); }
int IsLowerHex(int c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); }
int IsLowerLetter(int c) { return c >= 'a' && c <= 'z'; }

// "ca-app-pub-" + 16 digits + separator + 10 digits.
bool IsAdIdentifier(const std::string& id, char separator) {
    const std::string prefix = "ca-app-pub-";
    // The prefix fills positions 0 to 10, the first digits 11 to 26, the separator 27 and the last
    // digits 28 to 37, which makes 38. The size is tested first, so id[27] exists when it is read.
    return id.size() == 38 && id.compare(0, prefix.size(), prefix) == 0 && AllOf(id, 11, 27, isdigit) &&
           id[27] == separator && AllOf(id, 28, 38, isdigit);
}

bool IsPushApplicationId(const std::string& id) {
    // One digit at 0, a colon at 1, 12 digits at 2 to 13, the nine characters ":android:" at 14 to
    // 22 and 22 lower-case hexadecimal digits at 23 to 44: 45 in all. The size test has to stay
    // first, since id[0] and id[1] are read directly.
    return id.size() == 45 && std::isdigit(static_cast<unsigned char>(id[0])) && id[1] == ':' && AllOf(id, 2, 14, isdigit) &&
           id.compare(14, 9, ":android:") == 0 && AllOf(id, 23, 45, IsLowerHex);
}

// The form test runs on *out, so a refused text has already been written there; callers must pass
// a target they can throw away on failure. formText completes the sentence after "is not" and
// therefore brings its own article, as in: "ab-c" is not a slug.
bool Checked(ContentFields& f, const Json& object, const std::string& where, const char* name, std::string* out,
             const std::function<bool(const std::string&)>& form, const char* formText) {
    if (!f.Text(object, where, name, out)) return false;
    if (!form(*out)) return f.Fail(ContentFields::Path(where, name), "\"" + *out + "\" is not " + formText);
    return true;
}

}  // namespace

bool LoadServicesContent(const std::filesystem::path& servicesFile, ServicesContent* content, std::string* error) {
    // Filled field by field and given to the caller only at the end, so a failure halfway leaves
    // *content as it was.
    ServicesContent loaded;
    {
        const std::optional<Json> document = ReadContentJson(servicesFile, error);
        if (!document) return false;
        ContentFields f(servicesFile.string(), error);
        if (!f.Object(*document, "", {"ads", "analytics"})) return false;
        const Json* ads = f.Record(*document, "", "ads");
        if (!ads || !f.Object(*ads, "ads", {"applicationId", "rewardedUnitId", "bannerUnitId", "testDeviceId", "units"}))
            return false;
        // Application and unit identifiers differ only in the separator, so an application
        // identifier entered in a unit's field, or the reverse, is refused.
        auto application = [](const std::string& id) { return IsAdIdentifier(id, '~'); };
        auto unit = [](const std::string& id) { return IsAdIdentifier(id, '/'); };
        auto testDevice = [](const std::string& id) { return id.size() == 32 && AllOf(id, 0, 32, IsUpperHex); };
        // The || chain stops at the first failing check, so later fields are not looked at. The
        // last link only requires "units" to be an array; none of its entries is copied into the
        // settings.
        if (!Checked(f, *ads, "ads", "applicationId", &loaded.adsApplicationId, application,
                     "an advertising application identifier (ca-app-pub-, 16 digits, ~, 10 digits)") ||
            !Checked(f, *ads, "ads", "rewardedUnitId", &loaded.rewardedUnitId, unit,
                     "an ad unit identifier (ca-app-pub-, 16 digits, /, 10 digits)") ||
            !Checked(f, *ads, "ads", "bannerUnitId", &loaded.bannerUnitId, unit,
                     "an ad unit identifier (ca-app-pub-, 16 digits, /, 10 digits)") ||
            !Checked(f, *ads, "ads", "testDeviceId", &loaded.testDeviceId, testDevice,
                     "a test device identifier (32 upper-case hexadecimal digits)") ||
            !f.Array(*ads, "ads", "units")) {
            return false;
        }
        const Json* analytics = f.Record(*document, "", "analytics");
        if (!analytics || !f.Object(*analytics, "analytics",
                                    {"applicationId", "playButtonclickSlug", "leaderboardSlug", "videoClickSlug",
                                     "crowLevelClickSlug", "pushApplicationId", "pushProjectId", "pushApiKey"}))
            return false;
        // The test for an empty text is needed because AllOf accepts an empty range. One to 32
        // letters or digits pass; a hyphen or a space does not.
        auto slug = [](const std::string& s) { return !s.empty() && s.size() <= 32 && AllOf(s, 0, s.size(), isalnum); };
        // Makes a predicate for one exact size: length(16) accepts any 16 characters, whatever
        // they are. n is captured by value because the predicate is used after length has
        // returned.
        auto length = [](std::size_t n) { return [n](const std::string& s) { return s.size() == n; }; };
        if (!Checked(f, *analytics, "analytics", "applicationId", &loaded.analyticsApplicationId,
                     [](const std::string& s) { return s.size() == 15 && AllOf(s, 0, 15, IsLowerLetter); },
                     "an analytics application identifier (15 lower-case letters)") ||
            !Checked(f, *analytics, "analytics", "playButtonclickSlug", &loaded.playButtonclickSlug, slug, "a slug") ||
            !Checked(f, *analytics, "analytics", "leaderboardSlug", &loaded.leaderboardSlug, slug, "a slug") ||
            !Checked(f, *analytics, "analytics", "videoClickSlug", &loaded.videoClickSlug, slug, "a slug") ||
            !Checked(f, *analytics, "analytics", "crowLevelClickSlug", &loaded.crowLevelClickSlug, slug, "a slug") ||
            !Checked(f, *analytics, "analytics", "pushApplicationId", &loaded.pushApplicationId, IsPushApplicationId,
                     "a push application identifier (digit, :, 12 digits, :android:, 22 hexadecimal digits)") ||
            !Checked(f, *analytics, "analytics", "pushProjectId", &loaded.pushProjectId, length(16),
                     "a push project identifier (16 characters)") ||
            !Checked(f, *analytics, "analytics", "pushApiKey", &loaded.pushApiKey, length(39),
                     "a push API key (39 characters)")) {
            return false;
        }
    }
    *content = std::move(loaded);
    return true;
}
