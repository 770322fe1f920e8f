#pragma once
// The score and lives of the level being played, shown with a pause marker on the HUD panel "статистика". The
// chains, the blasts and the toilets add points and take lives through the one instance of the thread; the field
// resets and shows it at each level start and polls its flags. Counting never needs the engine: without the
// manager or the panel the HUD is simply absent, so the simulation runs in tests with no window.
#include <cstdint>
#include <memory>

namespace ozo {
class Инфопанель;
class ЭлементИнфопанели;
class ТекстовыйЭлементИнфопанели;
}  // namespace ozo

namespace igrovaja_statistika {

class ИгроваяСтатистика {
 public:
  // Takes the panel "статистика" from the engine manager, adds the texts "очки" and "жизни" to it, resets and
  // shows it. With no manager (a test without a window) only a warning is logged and nothing of the HUD is built.
  ИгроваяСтатистика();
  virtual ~ИгроваяСтатистика();
  ИгроваяСтатистика(const ИгроваяСтатистика&) = delete;
  ИгроваяСтатистика& operator=(const ИгроваяСтатистика&) = delete;

  // 0 points, 1 life, pause marker off, both flags down; the texts are redrawn only by показать.
  virtual void сбросить();
  virtual void скрыть_паузу();
  virtual void показать_паузу();
  virtual void скрыть();
  // Redraws both texts, enables the panel and puts it among the engine's shown panels.
  virtual void показать();
  virtual void обновить_очки();
  virtual void обновить_жизни();
  // The score stays within 32 bits: a sum past either end stops at that end.
  virtual void добавить_очки(std::int32_t n);
  virtual void добавить_жизнь();
  // The last life sets игра_окончена; an earlier one sets жизнь_потеряна. The text is redrawn in both cases, so
  // the end sequence shows 0 lives rather than the one just lost.
  virtual void отнять_жизнь();
  virtual bool потеряна_жизнь() const;
  virtual bool окончена_игра() const;
  virtual std::int32_t получить_очки() const;
  virtual void сбросить_флаги();

  std::int32_t получить_жизни() const { return жизни; }
  // Null when the HUD could not be built.
  const std::shared_ptr<ozo::Инфопанель>& получить_инфопанель() const { return инфопанель; }
  const std::shared_ptr<ozo::ЭлементИнфопанели>& получить_метку_паузы() const { return метка_паузы; }
  const std::shared_ptr<ozo::ТекстовыйЭлементИнфопанели>& получить_текст_очков() const { return текст_очков; }
  const std::shared_ptr<ozo::ТекстовыйЭлементИнфопанели>& получить_текст_жизней() const { return текст_жизней; }

 private:
  void показать_текст(ozo::ТекстовыйЭлементИнфопанели& текст, const char* формат, std::int32_t значение);

  std::shared_ptr<ozo::Инфопанель> инфопанель;
  std::shared_ptr<ozo::ЭлементИнфопанели> метка_паузы;
  std::int32_t очки = 0;
  std::shared_ptr<ozo::ТекстовыйЭлементИнфопанели> текст_очков;
  std::int32_t жизни = 1;
  std::shared_ptr<ozo::ТекстовыйЭлементИнфопанели> текст_жизней;
  bool жизнь_потеряна = false;
  bool игра_окончена = false;
};

// The one instance of the thread; null until the first level (or получить_статистику) makes it.
extern thread_local std::unique_ptr<ИгроваяСтатистика> статистика;

// The instance, made on first use: callers that may run before any field exists (the chains, the toilets, their
// tests) count through this and never meet a null.
ИгроваяСтатистика& получить_статистику();

// Lets the instance go with its texts and its hold on the panel. Call before the engine stops (the texts own GL
// textures) and between tests; the next получить_статистику builds a fresh one.
void освободить();

}  // namespace igrovaja_statistika
