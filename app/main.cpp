// velurim: the colouring app.
#include "platform/log.h"

int main(int /*argc*/, char** /*argv*/) {
  vel::Log::Info("velurim: nothing to show yet");
  return 0;
}
