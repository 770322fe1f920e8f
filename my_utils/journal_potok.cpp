// Message passing for the log and the logging thread with its buffer. The name registry is never destroyed, so a
// log still being written out during static destruction never meets a destroyed one.
#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "my_utils/journal_potok.h"

namespace my_utils::journal {
namespace {

struct Реестр {
  std::mutex м;
  std::map<std::string, Адрес, std::less<>> имена;
  // Changed under м by every registration and every thread's end; starts above 0, which no reading ever sees.
  std::atomic<std::uint64_t> поколение{1};
};

Реестр& реестр() {
  static Вечный<Реестр> р;
  return р.значение;
}

thread_local std::shared_ptr<ПочтовыйЯщик> свой_ящик;

// The log can't log its own trouble: it is said on standard error, at once.
void сказать_о_сбое(const char* что, const char* подробности) noexcept {
  std::fprintf(stderr, "%s (%s)\n", что, подробности);
  std::fflush(stderr);
}

// The end of a Поток's body: its mailbox closes and its names go, under the registry's lock so that a registration
// racing with the end can't leave a stale name behind.
void снять_с_учёта(const std::shared_ptr<ПочтовыйЯщик>& ящик) {
  Реестр& р = реестр();
  std::lock_guard л(р.м);
  ящик->закрыть();
  std::erase_if(р.имена, [&](const auto& запись) { return запись.second.ящик == ящик; });
  р.поколение.fetch_add(1, std::memory_order_release);
}

}  // namespace

// ---- ПочтовыйЯщик ----

void ПочтовыйЯщик::ограничить(std::size_t предел) {
  std::unique_lock л(м_);
  предел_ = std::max<std::size_t>(предел, 1);
  const bool разбудить_отправителей = ждут_отправители_ > 0;
  // A lower limit lowers the fill mark, which may already be reached.
  const bool разбудить_получателя = ждёт_получатель_ != Ожидание::нет && !письма_.empty() && наполнен();
  if (разбудить_получателя) ждёт_получатель_ = Ожидание::нет;
  л.unlock();
  if (разбудить_отправителей) есть_место_.notify_all();
  if (разбудить_получателя) есть_письма_.notify_one();
}

bool ПочтовыйЯщик::положить(Письмо письмо) {
  const auto* строка = std::get_if<СообщениеЖурнала>(&письмо);
  const bool срочное = строка == nullptr || строка->время < 0;
  std::unique_lock л(м_);
  if (!закрыт_ && письма_.size() >= предел_) {
    ++ждут_отправители_;
    есть_место_.wait(л, [&] { return закрыт_ || письма_.size() < предел_; });
    --ждут_отправители_;
  }
  if (закрыт_) return false;
  письма_.push_back(std::move(письмо));
  срочное_ = срочное_ || срочное;
  const bool разбудить = (ждёт_получатель_ == Ожидание::первого_письма) ||
                         (ждёт_получатель_ == Ожидание::наполнения && наполнен());
  if (разбудить) ждёт_получатель_ = Ожидание::нет;
  л.unlock();
  if (разбудить) есть_письма_.notify_one();
  return true;
}

Письмо ПочтовыйЯщик::взять() {
  if (выдано_ == взятые_.size()) {
    взятые_.clear();
    выдано_ = 0;
    std::unique_lock л(м_);
    // While letters keep coming the receiver is woken by the fill mark alone; only a mailbox that stayed empty for
    // a whole wait is slept on until any letter comes, which its sender then has to wake it for.
    while (!наполнен()) {
      ждёт_получатель_ = Ожидание::наполнения;
      if (есть_письма_.wait_for(л, ДОЛЬШЕ_НЕ_ЖДАТЬ, [&] { return наполнен(); })) break;
      if (!письма_.empty()) break;
      ждёт_получатель_ = Ожидание::первого_письма;
      есть_письма_.wait(л, [&] { return закрыт_ || !письма_.empty(); });
    }
    ждёт_получатель_ = Ожидание::нет;
    if (письма_.empty()) return КонецВладельца{};
    взятые_.swap(письма_);
    срочное_ = false;
    const bool разбудить = ждут_отправители_ > 0;
    л.unlock();
    if (разбудить) есть_место_.notify_all();
  }
  return std::move(взятые_[выдано_++]);
}

void ПочтовыйЯщик::закрыть() {
  std::vector<Письмо> брошенные;
  {
    std::lock_guard л(м_);
    закрыт_ = true;
    брошенные.swap(письма_);
  }
  есть_место_.notify_all();
  есть_письма_.notify_all();
}

bool ПочтовыйЯщик::закрыт() const {
  std::lock_guard л(м_);
  return закрыт_;
}

// ---- Поток and the registry ----

Поток::Поток(std::function<void()> тело) {
  auto ящик = std::make_shared<ПочтовыйЯщик>();
  нить_ = std::thread([ящик, тело = std::move(тело)] {
    свой_ящик = ящик;
    struct Уборка {
      const std::shared_ptr<ПочтовыйЯщик>& ящик;
      ~Уборка() { снять_с_учёта(ящик); }
    } уборка{ящик};
    тело();
  });
  адрес_ = Адрес{нить_.get_id(), std::move(ящик)};
}

Поток& Поток::operator=(Поток&& другой) noexcept {
  if (this != &другой) {
    дождаться();
    адрес_ = std::move(другой.адрес_);
    нить_ = std::move(другой.нить_);
  }
  return *this;
}

Поток::~Поток() { дождаться(); }

void Поток::дождаться() {
  if (!нить_.joinable()) return;
  // A thread can't wait for itself; let it run to its end on its own.
  if (нить_.get_id() == std::this_thread::get_id()) {
    нить_.detach();
  } else {
    нить_.join();
  }
}

bool зарегистрировать(std::string_view имя, const Адрес& адрес) {
  if (!адрес) return false;
  Реестр& р = реестр();
  std::lock_guard л(р.м);
  if (адрес.ящик->закрыт()) return false;
  auto it = р.имена.find(имя);
  if (it == р.имена.end()) {
    р.имена.emplace(std::string(имя), адрес);
  } else {
    if (!it->second.ящик->закрыт()) return false;
    it->second = адрес;
  }
  р.поколение.fetch_add(1, std::memory_order_release);
  return true;
}

std::uint64_t поколение_реестра() noexcept { return реестр().поколение.load(std::memory_order_acquire); }

Адрес найти(std::string_view имя) {
  Реестр& р = реестр();
  std::lock_guard л(р.м);
  auto it = р.имена.find(имя);
  if (it == р.имена.end()) return {};
  return it->second;
}

Письмо получить() {
  if (!свой_ящик) throw std::logic_error("получить: у этого потока нет почтового ящика");
  return свой_ящик->взять();
}

// ---- ЖурналОбъект ----

ЖурналОбъект::ЖурналОбъект(const std::string& имя_файла, std::int32_t размер, std::int32_t порция_записи)
    : размер_буфера(размер), порция(std::min(порция_записи, размер)), имя_файла_(имя_файла) {
  времена.reserve(static_cast<std::size_t>(std::max(размер, 0)) + 1);
  файл.reset(std::fopen(имя_файла.c_str(), "w"));
  if (!файл) throw std::system_error(errno, std::generic_category(), имя_файла);
}

ЖурналОбъект::~ЖурналОбъект() {
  сбросить(количество);
  // The last lines may still wait in the stream's buffer: only the flush and the close show whether they got out.
  if (std::FILE* ф = файл.release()) {
    if (std::fflush(ф) != 0) сбой_записи(errno);
    if (std::fclose(ф) != 0) сбой_записи(errno);
  }
}

void ЖурналОбъект::сбой_записи(int код) noexcept {
  if (был_сбой_записи_) return;
  был_сбой_записи_ = true;
  try {
    const std::system_error ошибка(код, std::generic_category(), имя_файла_);
    сказать_о_сбое("Журнал неполон: не удалось записать файл", ошибка.what());
  } catch (...) {
    // No room even for the report: the log is lost in silence after all.
  }
}

void ЖурналОбъект::добавить(std::int64_t время, std::string текст) {
  if (количество == 0 || времена[static_cast<std::size_t>(количество) - 1] < время) {
    времена.push_back(время);
  } else {
    вставить_время(время);
  }
  ++количество;
  // A multimap puts a new text after the texts of equal keys: the arrival order that сбросить follows.
  строки.emplace_hint(строки.end(), время, std::move(текст));
  if (количество >= размер_буфера) сбросить(порция);
}

void ЖурналОбъект::вставить_время(std::int64_t время) {
  // Going down from the last key, every greater key moves up by one; equal keys stay below the new one.
  времена.push_back(время);
  std::size_t i = static_cast<std::size_t>(количество);
  while (i > 0 && времена[i - 1] > время) {
    времена[i] = времена[i - 1];
    --i;
  }
  времена[i] = время;
}

void ЖурналОбъект::сбросить(std::int32_t n) {
  n = std::min(n, количество);
  if (n <= 0) return;
  // The output text keeps its storage from one flush to the next.
  std::string& вывод = вывод_;
  вывод.clear();
  for (std::int32_t i = 0; i < n; ++i) {
    // The oldest text under the key: equal keys come out in the order they arrived.
    auto it = строки.lower_bound(времена[static_cast<std::size_t>(i)]);
    if (it == строки.end()) continue;
    вывод += it->second;
    строки.erase(it);
  }
  if (файл && !вывод.empty() && std::fwrite(вывод.data(), 1, вывод.size(), файл.get()) != вывод.size()) {
    сбой_записи(errno);
  }
  времена.erase(времена.begin(), времена.begin() + n);
  количество -= n;
}

// ---- The logging thread ----

void цикл_потока_журналирования(const std::string& файл, std::int32_t размер_буфера, std::int32_t порция) {
  std::optional<ЖурналОбъект> журнал;
  try {
    журнал.emplace(файл, размер_буфера, порция);
  } catch (const std::exception& ошибка) {
    // The thread ends here; its closed mailbox turns every later log call into a no-op.
    сказать_о_сбое("Журнал не ведётся: не удалось открыть файл для записи", ошибка.what());
    return;
  }
  for (;;) {
    Письмо письмо = получить();
    if (auto* сообщение = std::get_if<СообщениеЖурнала>(&письмо)) {
      if (сообщение->время < 0) break;
      журнал->добавить(сообщение->время, std::move(сообщение->текст));
    } else if (std::holds_alternative<КонецВладельца>(письмо)) {
      break;
    } else {
      std::fputs("случилась ошибка MessageMismatch\n", stdout);
      std::fflush(stdout);
      break;
    }
  }
}

}  // namespace my_utils::journal
