// The model catalogue the generation dialog offers when the service has sent none:
// one net, four models with their timbres, modes and correctors. Line breaks inside
// the descriptions are escaped, so any standard JSON reader takes it.

#include "ai/ModelDescription.h"

namespace orvik {

const std::string& builtInModelCatalogue() {
    static const std::string text = R"catalogue({
 "Tolvar-AI 1.0": {
  "models": {
   "Velumna 2023": {
    "timbres": {
     "Bass": {
      "desc": "Bass timbre generates deep and resonant low-frequency oriented tones.",
      "modes": {
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       }
      }
     },
     "Lead": {
      "desc": "Lead timbre generates expressive monophonic lines that cut through a mix.",
      "modes": {
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       }
      }
     },
     "Pad": {
      "desc": "Pad timbre generates wide, slowly evolving sustained sounds.",
      "modes": {
       "Crazy": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Crazy mode pushes every parameter towards its extremes for wild, unpredictable results."
       },
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       }
      }
     },
     "Pluck": {
      "desc": "Pluck timbre generates short percussive tones with a quick decay.",
      "modes": {
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       }
      }
     },
     "Key": {
      "desc": "Key timbre generates playable keyboard sounds from electric pianos to organs.",
      "modes": {
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       }
      }
     },
     "Synth": {
      "desc": "Synth timbre generates all-round polyphonic sounds for chords and riffs.",
      "modes": {
       "Crazy": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Crazy mode pushes every parameter towards its extremes for wild, unpredictable results."
       },
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       }
      }
     }
    },
    "version": "r23.a71c",
    "desc": "Early knowledge model extremely sufficient for complex Pads.\nIncluded timbres: Bass, Lead, Pad, Pluck, Key, Synth."
   },
   "Velumna 2024": {
    "timbres": {
     "Bass": {
      "desc": "Bass timbre generates deep and resonant low-frequency oriented tones.",
      "modes": {
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       }
      }
     },
     "Lead": {
      "desc": "Lead timbre generates expressive monophonic lines that cut through a mix.",
      "modes": {
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       }
      }
     },
     "Pad": {
      "desc": "Pad timbre generates wide, slowly evolving sustained sounds.",
      "modes": {
       "Crazy": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Crazy mode pushes every parameter towards its extremes for wild, unpredictable results."
       },
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       }
      }
     },
     "Pluck": {
      "desc": "Pluck timbre generates short percussive tones with a quick decay.",
      "modes": {
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       }
      }
     },
     "Key": {
      "desc": "Key timbre generates playable keyboard sounds from electric pianos to organs.",
      "modes": {
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       }
      }
     },
     "Synth": {
      "desc": "Synth timbre generates all-round polyphonic sounds for chords and riffs.",
      "modes": {
       "Crazy": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Crazy mode pushes every parameter towards its extremes for wild, unpredictable results."
       },
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       }
      }
     }
    },
    "version": "r24.0be6",
    "desc": "Refined knowledge model with tighter basses and cleaner leads.\nIncluded timbres: Bass, Lead, Pad, Pluck, Key, Synth."
   },
   "Tamsel 2024": {
    "timbres": {
     "Bass": {
      "desc": "Bass timbre generates deep and resonant low-frequency oriented tones.",
      "modes": {
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       },
       "Polished": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Polished mode favours clean, balanced sounds that sit well in a mix straight away."
       }
      }
     },
     "Lead": {
      "desc": "Lead timbre generates expressive monophonic lines that cut through a mix.",
      "modes": {
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       },
       "Polished": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Polished mode favours clean, balanced sounds that sit well in a mix straight away."
       }
      }
     },
     "Pad": {
      "desc": "Pad timbre generates wide, slowly evolving sustained sounds.",
      "modes": {
       "Crazy": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Crazy mode pushes every parameter towards its extremes for wild, unpredictable results."
       },
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       },
       "Polished": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Polished mode favours clean, balanced sounds that sit well in a mix straight away."
       }
      }
     },
     "Pluck": {
      "desc": "Pluck timbre generates short percussive tones with a quick decay.",
      "modes": {
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       },
       "Polished": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Polished mode favours clean, balanced sounds that sit well in a mix straight away."
       }
      }
     },
     "Key": {
      "desc": "Key timbre generates playable keyboard sounds from electric pianos to organs.",
      "modes": {
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       },
       "Polished": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Polished mode favours clean, balanced sounds that sit well in a mix straight away."
       }
      }
     },
     "Synth": {
      "desc": "Synth timbre generates all-round polyphonic sounds for chords and riffs.",
      "modes": {
       "Crazy": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Crazy mode pushes every parameter towards its extremes for wild, unpredictable results."
       },
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       },
       "Polished": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Polished mode favours clean, balanced sounds that sit well in a mix straight away."
       }
      }
     },
     "FX": {
      "desc": "FX timbre generates risers, impacts and other sound effects.",
      "modes": {
       "Crazy": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Crazy mode pushes every parameter towards its extremes for wild, unpredictable results."
       },
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Normal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Normal is the default mode with tuned parameters and subtle alteration."
       },
       "Polished": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Polished mode favours clean, balanced sounds that sit well in a mix straight away."
       }
      }
     },
     "Drum": {
      "desc": "Drum timbre generates single drum and percussion hits.",
      "modes": {
       "Clap": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Clap mode generates layered hand claps with short noise bursts."
       },
       "Cymbal": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Cymbal mode generates bright metallic crashes and rides with long tails."
       },
       "Hi-hat": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Hi-hat mode generates closed and open hats from filtered noise and metal tones."
       },
       "Kick": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Kick mode generates bass drums with a pitched body and a sharp click."
       },
       "Percussion 1": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Percussion 1 mode generates short tuned hits such as woodblocks and toms of small size."
       },
       "Percussion 2": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Percussion 2 mode generates noisy shakers, rims and other one-shot textures."
       },
       "Snare": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Snare mode generates snares mixing a tonal body with a noisy rattle."
       },
       "Tom-tom": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Tom-tom mode generates pitched drums with a soft attack and a falling tone."
       }
      }
     }
    },
    "version": "r24.5d93",
    "desc": "Broad model that adds sound effects, drums and a polished mode.\nIncluded timbres: Bass, Lead, Pad, Pluck, Key, Synth, FX, Drum."
   },
   "Pellith 2024": {
    "timbres": {
     "Acid": {
      "desc": "Acid timbre generates squelchy resonant lines for sequenced basses.",
      "modes": {
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Polished": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Polished mode favours clean, balanced sounds that sit well in a mix straight away."
       }
      }
     },
     "Atmos": {
      "desc": "Atmos timbre generates airy backgrounds and cinematic beds.",
      "modes": {
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Polished": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Polished mode favours clean, balanced sounds that sit well in a mix straight away."
       },
       "Complex": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Complex mode layers more modulation and movement into every preset."
       }
      }
     },
     "Bass": {
      "desc": "Bass timbre generates solid low ends from sub basses to growls.",
      "modes": {
       "Modern": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Modern mode aims at bright, punchy sounds of current productions."
       },
       "Vintage": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Vintage mode leans towards warm, slightly unstable sounds of classic hardware."
       },
       "Hybrid": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Hybrid mode blends modern precision with vintage character."
       }
      }
     },
     "Bell": {
      "desc": "Bell timbre generates glassy, inharmonic tones with long decays.",
      "modes": {
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Polished": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Polished mode favours clean, balanced sounds that sit well in a mix straight away."
       },
       "Textural": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Textural mode turns the timbre into evolving layers and noisy surfaces."
       }
      }
     },
     "Key": {
      "desc": "Key timbre generates keyboard sounds with natural velocity response.",
      "modes": {
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Polished": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Polished mode favours clean, balanced sounds that sit well in a mix straight away."
       },
       "Complex": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Complex mode layers more modulation and movement into every preset."
       }
      }
     },
     "Lead": {
      "desc": "Lead timbre generates bold solo voices with glide and vibrato.",
      "modes": {
       "Modern": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Modern mode aims at bright, punchy sounds of current productions."
       },
       "Vintage": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Vintage mode leans towards warm, slightly unstable sounds of classic hardware."
       },
       "Hybrid": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Hybrid mode blends modern precision with vintage character."
       }
      }
     },
     "Pad": {
      "desc": "Pad timbre generates lush chords that fill the stereo field.",
      "modes": {
       "Modern": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Modern mode aims at bright, punchy sounds of current productions."
       },
       "Vintage": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Vintage mode leans towards warm, slightly unstable sounds of classic hardware."
       },
       "Hybrid": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Hybrid mode blends modern precision with vintage character."
       }
      }
     },
     "Pluck": {
      "desc": "Pluck timbre generates crisp plucked tones for arpeggios.",
      "modes": {
       "Modern": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Modern mode aims at bright, punchy sounds of current productions."
       },
       "Vintage": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Vintage mode leans towards warm, slightly unstable sounds of classic hardware."
       },
       "Hybrid": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Hybrid mode blends modern precision with vintage character."
       }
      }
     },
     "Seq": {
      "desc": "Seq timbre generates rhythmic sounds made for step sequences.",
      "modes": {
       "Experimental": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Experimental mode adds randomness and grit to the equation."
       },
       "Polished": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Polished mode favours clean, balanced sounds that sit well in a mix straight away."
       }
      }
     },
     "Synth": {
      "desc": "Synth timbre generates versatile polyphonic patches.",
      "modes": {
       "Modern": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Modern mode aims at bright, punchy sounds of current productions."
       },
       "Vintage": {
        "correctors": {
         "Off": {},
         "Normal": {}
        },
        "desc": "Vintage mode leans towards warm, slightly unstable sounds of classic hardware."
       }
      }
     }
    },
    "version": "r24.c218",
    "desc": "Character model trained on modern and vintage instruments alike.\nIncluded timbres: Acid, Atmos, Bass, Bell, Key, Lead, Pad, Pluck, Seq, Synth."
   }
  },
  "corrections": {
   "Simple": {}
  }
 }
})catalogue";
    return text;
}

} // namespace orvik
