// The processing road allocates nothing: a tripwire counts heap allocations made
// on this thread while it is armed.

#include "ProcessorFixture.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool tripwireArmed = false;
thread_local int allocationsWhileArmed = 0;

void* allocate(std::size_t size)
{
    if (tripwireArmed)
        ++allocationsWhileArmed;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace orvik::test {
namespace {

TEST_F(ProcessorTest, ProcessingAllocatesNothing)
{
    ProcessorHandle p(host.get());
    p.activate(256);
    ORVIK_REQUIRE_ENGINE(p);
    vst3::BlockProcessor block(p.audio(), 256, 44100);
    block.process(256);
    for (int round = 0; round < 4; ++round) {
        // The host's own objects are filled before the tripwire is armed.
        vst3::Event on = vst3::EventList::noteOn(round * 10, static_cast<vst3::int16>(60 + round), 0.9f);
        vst3::Event off = vst3::EventList::noteOff(200, static_cast<vst3::int16>(59 + round));
        block.events().addEvent(on);
        block.events().addEvent(off);
        block.changes().add(9, 0, 0.5 + 0.1 * round);
        block.changes().add(0x62727468, 17, 0.3); // breath, a controller-type parameter
        block.changes().add(0x62706173, 0, round % 2 ? 1.0 : 0.0);
        p->getCore().postFromUI(PluginBase::FromUI{PluginBase::FromUI::SetParameter, 25, 0.2});
        block.context().tempo = 100 + round;
        tripwireArmed = true;
        block.process(256);
        tripwireArmed = false;
    }
    EXPECT_EQ(allocationsWhileArmed, 0);
}

} // namespace
} // namespace orvik::test
