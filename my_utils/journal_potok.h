#pragma once
// The log's inner side: a small message-passing layer (threads with bounded mailboxes, found by a registered
// name), the logging thread that orders lines by time and writes them in portions, and the pieces of the log's
// start. For journal.cpp and the log's own tests; every other module uses journal.h alone.
#include <algorithm>
#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "my_utils/journal.h"

namespace my_utils::journal {

inline constexpr std::int32_t РАЗМЕР_БУФЕРА = 200;  // lines the logging thread keeps before writing
inline constexpr std::int32_t ПОРЦИЯ_ЗАПИСИ = 50;   // oldest lines written at once when the buffer is full
inline constexpr std::size_t РАЗМЕР_ОЧЕРЕДИ = 300;  // letters waiting in the logging thread's mailbox
// A waiting receiver is woken when this many letters wait (or its mailbox's limit, if lower), not for each one:
// one wake-up of the logging thread per batch instead of per line.
inline constexpr std::size_t МЕТКА_НАПОЛНЕНИЯ = 64;
// The longest a letter waits below the fill mark before a waiting receiver takes it anyway. The logging thread
// keeps lines in its buffer far longer than this, so nothing reaches the file later for it.
inline constexpr std::chrono::milliseconds ДОЛЬШЕ_НЕ_ЖДАТЬ{20};
inline constexpr float ЕДИНИЦ_В_СЕКУНДЕ = 10000000.0f;  // time key units (100 ns) per second
inline constexpr std::string_view ИМЯ_ПОТОКА = "поток_журналирования";
inline constexpr int ШИРИНА_МОДУЛЯ = 15;  // tag column, in characters
// Continuation lines of a message start under the message column: a line feed, 39 blanks and "| ".
inline constexpr std::string_view ПРЕФИКС_ПРОДОЛЖЕНИЯ = "\n                                       | ";
static_assert(ПРЕФИКС_ПРОДОЛЖЕНИЯ.size() == 42);

// Static storage that is never destroyed: the log's process-wide state must outlive every static destructor,
// since a log can still be written out during them.
template <class Т>
union Вечный {
  Т значение;
  Вечный() : значение() {}
  ~Вечный() {}
};

// ---- Message passing ----

// One log record on its way to the logging thread. время < 0 asks the thread to stop.
struct СообщениеЖурнала {
  std::thread::id отправитель;  // the receiver ignores it
  std::int64_t время = 0;       // 100 ns units since program start
  std::string текст;            // written unchanged
};

// Sent by the log itself when the thread that started it has ended; it follows everything that thread sent.
struct КонецВладельца {};

// What a mailbox carries. std::any stands for a letter of any other type, which the logging thread refuses.
using Письмо = std::variant<СообщениеЖурнала, КонецВладельца, std::any>;

// A thread's mailbox: any thread may put letters in, only its own thread takes them out, in arrival order.
class ПочтовыйЯщик {
 public:
  // At most this many letters wait; a sender to a full mailbox blocks until there is room.
  void ограничить(std::size_t предел);
  // False when the mailbox's thread has ended: the letter is dropped and the sender never blocks.
  bool положить(Письмо письмо);
  // Waits for the next letter; only the mailbox's own thread calls it. Whenever its hand is empty the thread takes
  // every waiting letter at once, which frees the whole mailbox for the senders with one lock and one wake-up
  // instead of one per letter. It waits for the fill mark, a letter that is not a log line (or asks the thread to
  // stop), or ДОЛЬШЕ_НЕ_ЖДАТЬ with letters waiting; a mailbox still empty then is slept on until a letter comes.
  // A closed mailbox answers КонецВладельца instead of waiting forever.
  Письмо взять();
  // Drops waiting letters, releases blocked senders, and makes later sends no-ops.
  void закрыть();
  bool закрыт() const;

 private:
  enum class Ожидание { нет, первого_письма, наполнения };
  std::size_t метка() const { return std::min(МЕТКА_НАПОЛНЕНИЯ, предел_); }
  bool наполнен() const { return закрыт_ || срочное_ || письма_.size() >= метка(); }

  mutable std::mutex м_;
  std::condition_variable есть_письма_;
  std::condition_variable есть_место_;
  // Both keep their storage when swapped and emptied, so letters move without allocations once they have grown.
  std::vector<Письмо> письма_;
  std::vector<Письмо> взятые_;  // taken, not yet handed out; the receiving thread's alone
  std::size_t выдано_ = 0;      // of взятые_
  std::size_t предел_ = static_cast<std::size_t>(-1);
  int ждут_отправители_ = 0;
  // What the waiting receiver waits for; a sender that brings it about wakes it and sets нет, so only one does.
  Ожидание ждёт_получатель_ = Ожидание::нет;
  bool срочное_ = false;  // a waiting letter that is not a log line, or a stop request
  bool закрыт_ = false;
};

// A thread's identity together with the way to reach it.
struct Адрес {
  std::thread::id поток;
  std::shared_ptr<ПочтовыйЯщик> ящик;
  explicit operator bool() const { return ящик != nullptr; }
};

// A running thread with a mailbox of its own. When its body returns the mailbox closes and its names are
// unregistered. Joined on destruction.
class Поток {
 public:
  Поток() = default;
  explicit Поток(std::function<void()> тело);
  Поток(Поток&&) noexcept = default;
  Поток& operator=(Поток&& другой) noexcept;
  ~Поток();

  const Адрес& адрес() const { return адрес_; }
  bool идёт() const { return нить_.joinable(); }
  void дождаться();

 private:
  Адрес адрес_;
  std::thread нить_;
};

// Names threads process-wide. False when the name already leads to a running thread, or the thread has ended.
bool зарегистрировать(std::string_view имя, const Адрес& адрес);
// The thread registered under the name; empty when there is none (or it has ended).
Адрес найти(std::string_view имя);
// Changes whenever what найти answers for any name may change: a caller that remembers an answer together with
// the generation it read before asking may use the answer while the generation stays the same.
std::uint64_t поколение_реестра() noexcept;
// Takes the next letter from the calling thread's own mailbox (the calling thread must be a Поток).
Письмо получить();

// ---- The logging thread ----

// The buffer of the logging thread: keeps lines ordered by time key, writes the oldest порция of them at once
// whenever размер_буфера lines are held, and the rest when destroyed. Lines with equal keys keep their arrival
// order. Owned by the logging thread alone.
class ЖурналОбъект {
 public:
  // Creates or empties the file. Throws std::system_error when it can't be opened for writing.
  ЖурналОбъект(const std::string& файл, std::int32_t размер_буфера, std::int32_t порция);
  ЖурналОбъект(const ЖурналОбъект&) = delete;
  ЖурналОбъект& operator=(const ЖурналОбъект&) = delete;
  // Writes every buffered line and closes the file. The first write, flush or close that fails (a full disk) is
  // said once on standard error; the log goes on, losing what could not be written.
  virtual ~ЖурналОбъект();

  virtual void добавить(std::int64_t время, std::string текст);
  virtual void вставить_время(std::int64_t время);
  // Writes the n oldest lines in one write.
  virtual void сбросить(std::int32_t n);

 protected:
  struct ЗакрытьФайл {
    void operator()(std::FILE* ф) const noexcept { std::fclose(ф); }
  };
  std::unique_ptr<std::FILE, ЗакрытьФайл> файл;
  std::vector<std::int64_t> времена;  // keys of the buffered lines, ascending; the first количество are valid
  // Every buffered text under its key; equal keys in arrival order, so no line is lost to a later one.
  std::multimap<std::int64_t, std::string> строки;
  std::int32_t размер_буфера = 10;
  std::int32_t порция = 5;
  std::int32_t количество = 0;

 private:
  void сбой_записи(int код) noexcept;

  std::string вывод_;
  std::string имя_файла_;  // for the report of a failed write
  bool был_сбой_записи_ = false;
};

// The logging thread's body: buffers every СообщениеЖурнала of its mailbox until a negative time key, the end of
// the owner thread, or a letter of another type (reported on standard output); then writes all and ends.
// A file that can't be opened is reported once on standard error and ends the thread at once.
void цикл_потока_журналирования(const std::string& файл, std::int32_t размер_буфера, std::int32_t порция);

// ---- Start of the log ----

struct ХешТекста {
  using is_transparent = void;
  std::size_t operator()(std::string_view текст) const noexcept { return std::hash<std::string_view>{}(текст); }
};
// Looked up with a string_view: no allocation on the filtering path.
using УровниМодулей = std::unordered_map<std::string, УровниЖурнала, ХешТекста, std::equal_to<>>;

// Per-tag levels from level names; a tag whose name is not one of the five is left out and remembered for the
// warning line of запустить_журнал.
УровниМодулей преобразовать_уровни_модулей(const std::unordered_map<std::string, std::string>& уровни);
// The log header, 282 bytes in four lines.
std::string построить_шапку();
// Sets the thresholds, starts the logging thread on the file, registers it and sends the header first. The calling
// thread becomes the owner: when it ends, the log is written out. A previous log still running is closed first.
void запустить_поток_журналирования(const std::string& файл, УровниЖурнала общий_уровень,
                                    const УровниМодулей& уровни_модулей);
// Takes the time base of every key; runs during static initialisation, before main.
void запомнить_время_старта() noexcept;

// Room for the time column of any time key: the seconds, at most 12 digits before the point, with 5 decimals,
// padded in front to 10 characters.
inline constexpr std::size_t ДЛИНА_ВРЕМЕНИ = 32;
// The seconds of a time key as "%10.5f" writes them (no "|"), in куда.
std::string_view время_колонкой(std::int64_t время, std::span<char, ДЛИНА_ВРЕМЕНИ> куда) noexcept;

// One log line: time, tag column, level column, message and a line feed.
std::string строка_журнала(std::string_view тег, УровниЖурнала уровень, std::int64_t время,
                           std::string_view сообщение);

}  // namespace my_utils::journal
