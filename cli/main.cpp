// SPDX-License-Identifier: MIT
// numtext: shows what libnumtext does with a value or a text, beside glibc's answer.
#include <string.h>

#include "commands.h"
#include "numtext.h"

namespace {

void print_usage(cli::output& o) {
  o.put(
      "Usage: numtext COMMAND [OPTION]... [ARGUMENT]...\n"
      "Shows what libnumtext writes and reads, byte for byte.\n\n"
      "Commands:\n"
      "  format    convert values to text\n");
  if (cli::have_parsers()) o.put("  parse     convert texts to values\n");
  o.put("  column    convert a column of numbers from standard input, a block at a time\n");
  o.put(
      "\n"
      "Values or texts come from the arguments, or one per line from standard input\n"
      "when there are none. 'numtext COMMAND --help' describes each command.\n\n"
      "  -h, --help       show this help\n"
      "      --version    show the version\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) cli::fail("missing command (see numtext --help)");
  const char* cmd = argv[1];
  if (strcmp(cmd, "format") == 0) return cli::format_command(argc - 2, argv + 2);
  if (strcmp(cmd, "parse") == 0 && cli::have_parsers())
    return cli::parse_command(argc - 2, argv + 2);
  if (strcmp(cmd, "column") == 0) return cli::column_command(argc - 2, argv + 2);
  if (strcmp(cmd, "-h") == 0 || strcmp(cmd, "--help") == 0) {
    print_usage(cli::out());
    return cli::finish(0);
  }
  if (strcmp(cmd, "--version") == 0) {
    cli::out().put("numtext " NUMTEXT_VERSION_STRING "\n");
    return cli::finish(0);
  }
  cli::fail("unknown command '%s' (see numtext --help)", cli::clipped(cmd).c_str());
}
