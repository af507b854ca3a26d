function b(x,k,f){x.fillStyle=f;x.fillRect(8+k*40,16,32,96)}export{b as band};
