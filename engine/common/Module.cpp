/*
 * Supplies the defaults a module inherits: operations it does not override do nothing or return
 * null, while binding and init fill the fields that derived modules read.
 */
#include "engine/common/Module.h"

namespace orvik {

Module::Module() {
    for (int& g : globalIndexes_)
        g = -1;
}

Module::~Module() = default;

// An index outside the table is not stored but is still returned.
int Module::bindParam(int local, int global) {
    if (local >= 0 && local < kMaxLocalParams)
        globalIndexes_[local] = global;
    return local;
}

void Module::init(EngineContext* context, BufferPool* pool, ModuleMatrix* matrix, const char* name) {
    context_ = context;
    pool_ = pool;
    matrix_ = matrix;
    name_ = name ? name : "";
    sampleRate_ = 44100.0f;
}

void Module::setSampleRate(float rate) { sampleRate_ = rate; }
void Module::setBlockSize(int) {}
void Module::process(int, float**) {}
void Module::resetVoices(int) {}
float** Module::outputs(int) { return nullptr; }
float** Module::outputs2(int) { return nullptr; }

void ModulePoly::processVoices(int, int) {}

} // namespace orvik
