#pragma once
// The castle's controller, as far as the levels reach it: the rescue of the rats round's princess
// ends her castle event.
class CastleController {
public:
    // Logs "Sofi saved, event done" and stores "sofiaEventActive" as 0.
    static void SofiaEventDone();
    // Starts or ends the Sofia rats event (not built yet: logs so).
    static void SetSofiaRatsEventActive(bool active);
};
