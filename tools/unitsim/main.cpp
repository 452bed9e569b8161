// unitsim: the simulated measuring unit on a pseudo-terminal. Prints the device path to open and
// runs until interrupted.
//
//   unitsim [--script FILE] [--model 1..6] [--check-station] [--id N] [--fast] [--rest SECONDS] [--link PATH]
//           [--loader byte|boot] [--wrong-echo N] [--no-echo N] [--silent | --garbage]
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "simulated_unit.h"
#include "unit_loaders.h"

namespace {

// Usage goes to stderr, so stdout carries only the device path.
void usage() {
  std::cerr << "usage: unitsim [--script FILE] [--model 1..6] [--check-station] [--id N] [--fast]"
               " [--rest SECONDS] [--link PATH]\n"
               "               [--loader byte|boot] [--wrong-echo N] [--no-echo N]\n"
               "  --model 1        the serial unit (text commands); 2..6 the USB unit (default)\n"
               "  --check-station  format G sends check-station frames\n"
               "  --fast           send one pass of the script as fast as the port takes it\n"
               "  --rest SECONDS   a person at rest for that long before the script, on every stream\n"
               "  --link PATH      also make PATH a symbolic link to the device\n"
               "  --loader KIND    the program loader behind ('N','O'): byte (byte by byte) or boot\n"
               "  --wrong-echo N   the loader echoes image byte N (1 = the first) wrongly\n"
               "  --no-echo N      the loader never echoes image byte N\n"
               "  --silent         accept commands but never send a frame\n"
               "  --garbage        send only bytes that never start a frame\n";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kinovar::unitsim;
  Options options;
  std::string linkPath;
  std::string loaderKind;
  LoaderFaults faults;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the option's argument. When it is missing, prints usage and ends the process with 2
    // right away.
    const auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--script") {
      std::string error;
      const std::string file = next();
      // A script that fails to load ends the program with 2, naming the file and the reason.
      if (!options.script.load(file, &error)) {
        std::cerr << "unitsim: " << file << ": " << error << "\n";
        return 2;
      }
    } else if (arg == "--model") {
      // atoi gives 0 for text that is not a number, which the range check rejects. Model 1 is the
      // serial unit, and 2 to 6 are all the same USB unit.
      const int model = std::atoi(next().c_str());
      if (model < 1 || model > 6) {
        usage();
        return 2;
      }
      options.personality = model == 1 ? Personality::Serial : Personality::Usb;
    } else if (arg == "--check-station") {
      options.checkStation = true;
    } else if (arg == "--id") {
      options.unitId = static_cast<uint8_t>(std::atoi(next().c_str()));
    } else if (arg == "--silent") {
      options.fault = Fault::Silent;
    } else if (arg == "--garbage") {
      options.fault = Fault::Garbage;
    } else if (arg == "--fast") {
      options.fast = true;
    } else if (arg == "--rest") {
      // Written as !(x >= 0) so NaN, which compares false, is rejected too. Text without a number
      // parses as 0 and is accepted as no rest.
      options.restFirst = std::strtod(next().c_str(), nullptr);
      if (!(options.restFirst >= 0)) {
        usage();
        return 2;
      }
    } else if (arg == "--link") {
      linkPath = next();
    } else if (arg == "--loader") {
      loaderKind = next();
      if (loaderKind != "byte" && loaderKind != "boot") {
        usage();
        return 2;
      }
    } else if (arg == "--wrong-echo") {
      // N counts from 1, as the usage says; 0 is what strtoul gives for text that is not a number.
      faults.wrongEchoAt = std::strtoul(next().c_str(), nullptr, 10);
    } else if (arg == "--no-echo") {
      faults.missingEchoAt = std::strtoul(next().c_str(), nullptr, 10);
    } else {
      usage();
      // --help and -h print usage and exit 0; any unknown option exits 2.
      return arg == "--help" || arg == "-h" ? 0 : 2;
    }
  }

  // Without --loader, options.loader keeps its default. Both loaders take the same echo faults.
  if (loaderKind == "byte") options.loader = std::make_shared<ByteByByteLoader>(faults);
  if (loaderKind == "boot") options.loader = std::make_shared<BootLoader>(faults);

  // Block the stop signals before the unit's thread starts, then wait for one here.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGHUP);
  // The unit's thread inherits this mask, so a stop signal stays pending for sigwait below.
  // Without it, the signal could reach the other thread or end the process before stop() runs.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  SimulatedUnit unit(options);
  std::string error;
  if (!unit.start(&error)) {
    std::cerr << "unitsim: " << error << "\n";
    return 1;
  }
  if (!linkPath.empty()) {
    ::unlink(linkPath.c_str());
    // The unlink before this line clears any existing entry at the path, which would otherwise
    // make symlink fail.
    if (::symlink(unit.devicePath().c_str(), linkPath.c_str()) != 0) {
      std::cerr << "unitsim: cannot link " << linkPath << "\n";
      return 1;
    }
  }
  // endl flushes, so a parent reading through a pipe gets the path at once.
  std::cout << unit.devicePath() << std::endl;

  int received = 0;
  // Returns on whichever of the three signals arrives first. The unit is stopped before its link
  // is removed.
  sigwait(&stopSignals, &received);
  unit.stop();
  if (!linkPath.empty()) ::unlink(linkPath.c_str());
  return 0;
}
