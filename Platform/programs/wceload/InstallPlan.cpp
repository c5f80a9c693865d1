#include "InstallPlan.h"

#include <charconv>

#include "ce/kernel.h"

namespace {

constexpr char kPackage[] = "package";
constexpr char kFolder[] = "folder";
constexpr char kFile[] = "file";
constexpr char kMark[] = "mark";
constexpr char kEnd[] = "end";
constexpr char kCommitted[] = "committed";

void Add(std::string& text, std::string_view field) {
    text.append(field);
    text.push_back('\0');
}

void Add(std::string& text, const std::u16string& path) {
    Add(text, std::string_view(ce::ToUtf8(path)));
}

// The fields one after the other; each must end with its NUL.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_text.empty(); }
    std::optional<std::string_view> Next() {
        size_t end = m_text.find('\0');
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        std::string_view field = m_text.substr(0, end);
        m_text.remove_prefix(end + 1);
        return field;
    }
    bool NextPath(std::u16string* path) {
        std::optional<std::string_view> field = Next();
        if (field) {
            *path = ce::FromUtf8(*field);
        }
        return field.has_value();
    }

private:
    std::string_view m_text;
};

std::optional<uint32_t> NumberOrNone(std::string_view field, bool* valid) {
    if (field.empty()) {
        return std::nullopt;
    }
    uint32_t value = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    *valid = *valid && error == std::errc() && end == field.data() + field.size();
    return value;
}

}  // namespace

std::string InstallPlan::Text() const {
    std::string text;
    Add(text, kPackage);
    Add(text, package);
    for (const std::u16string& folder : folders) {
        Add(text, kFolder);
        Add(text, folder);
    }
    for (const File& file : files) {
        Add(text, kFile);
        Add(text, file.target);
        Add(text, file.scratch);
        Add(text, file.kept);
    }
    if (mark) {
        Add(text, kMark);
        Add(text, mark->key);
        Add(text, mark->missingKey);
        Add(text, mark->oldValue ? std::to_string(*mark->oldValue) : std::string());
    }
    Add(text, kEnd);
    if (committed) {
        Add(text, kCommitted);
    }
    return text;
}

bool InstallPlan::Parse(std::string_view text, InstallPlan* plan) {
    *plan = {};
    FieldReader reader(text);
    if (reader.Next() != kPackage || !reader.NextPath(&plan->package)) {
        return false;
    }
    for (std::optional<std::string_view> word = reader.Next(); word; word = reader.Next()) {
        if (*word == kFolder) {
            if (!reader.NextPath(&plan->folders.emplace_back())) {
                return false;
            }
        } else if (*word == kFile) {
            File& file = plan->files.emplace_back();
            if (!reader.NextPath(&file.target) || !reader.NextPath(&file.scratch) ||
                !reader.NextPath(&file.kept)) {
                return false;
            }
        } else if (*word == kMark && !plan->mark) {
            Mark& mark = plan->mark.emplace();
            std::optional<std::string_view> oldValue;
            if (!reader.NextPath(&mark.key) || !reader.NextPath(&mark.missingKey) ||
                !(oldValue = reader.Next())) {
                return false;
            }
            bool valid = true;
            mark.oldValue = NumberOrNone(*oldValue, &valid);
            if (!valid) {
                return false;
            }
        } else if (*word == kEnd) {
            std::optional<std::string_view> last = reader.Next();
            plan->committed = last == kCommitted;
            return reader.AtEnd() && (!last || plan->committed);
        } else {
            return false;
        }
    }
    return false;  // no end: not written whole
}
