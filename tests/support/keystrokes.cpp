/*
 * Turns a line of key names into presses and releases on the dispatcher. typeKeys reads the
 * display and stack from the calculator's globals but the tape from host, which the caller must
 * have installed already.
 */
#include "tests/support/keystrokes.h"

#include "dispatch/dispatcher.h"
#include "ground/key_codes.h"

#include <gtest/gtest.h>

namespace TestSupport {

int keyIndex(std::string_view name) {
    const int i = Keys::indexOf(Keys::codeOf(name));
    if (i < 0) ADD_FAILURE() << "no key named '" << name << "'";
    return i;
}

void pressKeys(std::string_view names) {
    size_t start = 0;
    while (start < names.size()) {
        const size_t blank = names.find(' ', start);
        const size_t end = blank == std::string_view::npos ? names.size() : blank;
        if (end > start) {
            const int i = keyIndex(names.substr(start, end - start));
            KeyDispatcher::kbdDown(i);
            KeyDispatcher::kbdUp(i);
        }
        // Steps past the blank: for "2 ENTER" start goes 0, 2, 8 and the loop ends.
        start = end + 1;
    }
}

KeysResult typeKeys(RecorderHost& host, std::string_view names) {
    const size_t before = host.rows.size();
    pressKeys(names);
    return {Calculator::dspLine,
            Calculator::Stk,
            {host.rows.begin() + static_cast<std::ptrdiff_t>(before), host.rows.end()}};
}

} // namespace TestSupport
