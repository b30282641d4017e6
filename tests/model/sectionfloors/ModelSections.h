/*
 * Names the section types undefined, enough to declare references to them.
 */
#pragma once

class AlphaSection;
class BetaSection;
class GammaSection;
class DeltaSection;
