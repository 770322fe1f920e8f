// Starts the log, logs a given number of lines from main and ends the chosen way; its tests read the log file.
//   journal_konec <log file> <lines> возврат|исключение|exit|exit_из_потока
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "my_utils/journal.h"

namespace журнал = my_utils::journal;

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string способ = argv[3];
  const int строк = std::atoi(argv[2]);
  журнал::запустить_журнал(argv[1], "Информация", {});
  for (int i = 0; i < строк; ++i) {
    журнал::журналировать("конец", журнал::УровниЖурнала::Информация, [i] { return "строка " + std::to_string(i); });
  }
  if (способ == "исключение") throw std::runtime_error("сбой в конце main");
  if (способ == "exit") std::exit(3);
  if (способ == "exit_из_потока") {
    std::thread([] { std::exit(4); }).join();
  }
  return 0;
}
