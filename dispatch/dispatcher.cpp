#include "dispatch/dispatcher.h"

namespace KeyDispatcher {

void kbdDown(int) {}
void kbdUp(int) {}

} // namespace KeyDispatcher
