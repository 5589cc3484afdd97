// The text field's state, kept per world, and the platform's backend told when it opens and closes.
#include "platform/ui/text_input.h"

#include "platform/core/world_state.h"

namespace engine::text_input {

namespace {

struct Field : WorldState::Part {
    Status status = Status::Closed;
    std::string text;
    std::string placeholder;
    int maxLength = 0;
    Backend* backend = nullptr;
};
const WorldState::Registration<Field> kFieldPart;

Field& field() { return WorldState::current().part<Field>(); }

// UTF-8 bytes after a character's first have 10 as their top two bits, 0x80 to 0xBF.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Appends what fits of `utf8` to `out`, whole characters only, leaving out control characters.
void appendCut(std::string& out, std::string_view utf8, int maxLength) {
    // Characters already in `out` count towards the limit, so repeated typing shares one
    // allowance.
    int count = characterCount(out);
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the length: 0xC3 opens two bytes, 0xE2 three. A continuation byte in
        // this place gives 0, which marks it as stray.
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > utf8.size()) {
            ++i;  // a stray byte of a broken sequence
            continue;
        }
        bool whole = true;
        for (std::size_t k = 1; k < length; ++k) whole = whole && continuation(static_cast<unsigned char>(utf8[i + k]));
        if (!whole) {
            // Only the lead is dropped, so good characters behind it survive: E2 41 42 still
            // yields "AB".
            ++i;
            continue;
        }
        const bool control = length == 1 && (lead < 0x20 || lead == 0x7F);
        if (!control) {
            // Tested after the control check, so dropped characters use up none of the length.
            if (count >= maxLength) return;
            out.append(utf8.substr(i, length));
            ++count;
        }
        i += length;
    }
}

}  // namespace

int characterCount(std::string_view utf8) {
    int count = 0;
    // Counts the bytes that start a character: "é" is C3 A9 and adds one.
    for (const char c : utf8) count += continuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

void begin(std::string_view placeholderText, int length) {
    Field& f = field();
    f.status = Status::Typing;
    f.text.clear();
    f.placeholder = placeholderText;
    // A negative length becomes 0, and such a field takes no characters.
    f.maxLength = length > 0 ? length : 0;
    // Called last, so a backend that reads the field back finds it typing and empty.
    if (f.backend) f.backend->opened(f.placeholder, f.maxLength);
}

const std::string& text() { return field().text; }
const std::string& placeholder() { return field().placeholder; }
int maxLength() { return field().maxLength; }
Status status() { return field().status; }
bool typing() { return status() == Status::Typing; }
bool finished() { return status() == Status::Finished; }
bool cancelled() { return status() == Status::Cancelled; }

void finish() {
    // Only a typing field can finish, so a cancelled one stays cancelled. The text remains
    // readable, and the backend hears nothing until end().
    if (typing()) field().status = Status::Finished;
}

void cancel() {
    if (typing()) field().status = Status::Cancelled;
}

void end() {
    Field& f = field();
    // Read before the reset below. Finished and cancelled fields still count as open here, while a
    // second end() does not call the backend again.
    const bool wasOpen = f.status != Status::Closed;
    f.status = Status::Closed;
    f.text.clear();
    f.placeholder.clear();
    f.maxLength = 0;
    if (wasOpen && f.backend) f.backend->closed();
}

void type(std::string_view utf8) {
    Field& f = field();
    if (f.status == Status::Typing) appendCut(f.text, utf8, f.maxLength);
}

void erase() {
    Field& f = field();
    if (f.status != Status::Typing) return;
    while (!f.text.empty() && continuation(static_cast<unsigned char>(f.text.back()))) f.text.pop_back();
    // The loop above has removed the continuation bytes; this takes the lead byte, so "é" goes in
    // one call.
    if (!f.text.empty()) f.text.pop_back();
}

void replace(std::string_view utf8) {
    Field& f = field();
    if (f.status != Status::Typing) return;
    f.text.clear();
    appendCut(f.text, utf8, f.maxLength);
}

void installBackend(Backend* backend) {
    Field& f = field();
    // The old backend is closed before the new one opens, so two are not open on the same field.
    // The new one is opened only if typing still goes on.
    if (f.backend && f.status != Status::Closed) f.backend->closed();
    f.backend = backend;
    if (f.backend && f.status == Status::Typing) f.backend->opened(f.placeholder, f.maxLength);
}

}  // namespace engine::text_input
