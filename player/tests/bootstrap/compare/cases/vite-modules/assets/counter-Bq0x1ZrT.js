function t(){window.framesDrawn=0;const n=()=>{window.framesDrawn++;requestAnimationFrame(n)};requestAnimationFrame(n)}export{t as frameCounter};
